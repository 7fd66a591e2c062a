/*
 * Reads the program's images through readers fixed to one format, with detection turned off.
 * IconFrom reads the images in turn and adds each as one pixmap of the icon, stopping at a null
 * image or when no next image remains.
 */
#include "app/ImageReading.h"

#include <QIcon>
#include <QImageReader>
#include <QPixmap>

std::unique_ptr<QImageReader> FormatReader(const QString &file, const char *format)
{
    auto reader = std::make_unique<QImageReader>(file, format);
    reader->setAutoDetectImageFormat(false);
    return reader;
}

QIcon IconFrom(const QString &file, const char *format)
{
    QIcon icon;
    const std::unique_ptr<QImageReader> reader = FormatReader(file, format);
    for (QImage image = reader->read(); !image.isNull(); image = reader->read()) {
        icon.addPixmap(QPixmap::fromImage(image));
        if (!reader->jumpToNextImage())
            break;
    }
    return icon;
}
