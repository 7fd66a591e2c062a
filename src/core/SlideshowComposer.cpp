#include "core/SlideshowComposer.h"

#include "core/SnippetCatalogue.h"

using namespace Qt::StringLiterals;

QString ComposeSlideshow(const SlideshowRequest &request)
{
    // Each piece ends exactly where its value belongs, so the pieces join with no separator; the
    // values go in as typed.
    const SnippetCatalogue &catalogue = SnippetCatalogue::instance();
    return catalogue.text(u"slideshow/width-lead") + request.width + catalogue.text(u"slideshow/height-lead")
        + request.height + catalogue.text(u"slideshow/attributes-lead") + u"flag='f' row='"_s + request.pictureCount
        + catalogue.text(u"slideshow/end");
}
