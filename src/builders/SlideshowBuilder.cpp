#include "builders/SlideshowBuilder.h"

#include "pickers/SnippetPick.h"
#include "runtime/Services.h"

using namespace Qt::StringLiterals;

namespace {

const QString kOutput = u"编辑框_生成flash"_s;

} // namespace

void BuildSlideshowScript(Window &window)
{
    // Each holder ends exactly where its value belongs, so the pieces join with no separator; the
    // values go in as typed.
    const auto content = [&window](QStringView box) { return ReadProperty(window, box, Content); };
    WriteProperty(window, kOutput, Content,
                  JoinText({content(u"编辑框_flash宽"), content(u"编辑框_宽"), content(u"编辑框_flash高"),
                            content(u"编辑框_高"), content(u"编辑框_flash属性前"), u"flag='f' row='"_s,
                            content(u"编辑框_flash数目"), content(u"编辑框_flash结束")}));
}

void CopySlideshowScript(Window &window)
{
    CopyOutputBox(window, kOutput, InformationIcon);
}

QList<Binding> SlideshowBindings()
{
    return {
        {u"按钮_flash"_s, BuildSlideshowScript},
        {u"按钮3"_s, CopySlideshowScript},
    };
}
