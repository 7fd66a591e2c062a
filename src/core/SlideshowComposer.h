#pragma once
// The slideshow page's script: a Flash player fed by an arclist loop over slideshow documents.

#include <QString>

// The inputs as typed; the defaults are the form's initial state.
struct SlideshowRequest {
    QString width = QStringLiteral("280");
    QString height = QStringLiteral("192");
    QString pictureCount = QStringLiteral("5");
    // The HTML5 slideshow's column (typeid); empty: the whole site. The Flash script takes none.
    QString columnId = {};

    bool operator==(const SlideshowRequest &) const = default;
};

QString ComposeSlideshow(const SlideshowRequest &request);
