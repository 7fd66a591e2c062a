#include "app/ImageReading.h"

#include <QImageReader>

std::unique_ptr<QImageReader> FormatReader(const QString &file, const char *format)
{
    auto reader = std::make_unique<QImageReader>(file, format);
    reader->setAutoDetectImageFormat(false);
    return reader;
}
