// Renders SVG pictures to PNG files at whole multiples of their own size, so that the window
// program paints ready pixels and needs no SVG renderer at start.
//
//   render_pictures OUTPUT_FOLDER SCALE,SCALE,... PICTURE.svg...
//
// Writes OUTPUT_FOLDER/NAME.png at the SVG's size for scale 1 and OUTPUT_FOLDER/NAME@Nx.png at N
// times that size for each other scale N. Exits with 1 when a picture cannot be read or written.

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

bool isOpaque(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 255)
                return false;
        }
    }
    return true;
}

bool renderPicture(const QString &svgPath, const QDir &output, const QList<int> &scales)
{
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_pictures: %s is not a readable SVG picture\n", qPrintable(svgPath));
        return false;
    }
    const QString name = QFileInfo(svgPath).completeBaseName();
    for (int scale : scales) {
        QImage image(renderer.defaultSize() * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        // An opaque picture is written without its alpha channel: less to decode at start.
        if (isOpaque(image))
            image.convertTo(QImage::Format_RGB32);
        const QString file = output.filePath(scale == 1 ? name + u".png"_s : u"%1@%2x.png"_s.arg(name).arg(scale));
        if (!image.save(file, "PNG")) {
            std::fprintf(stderr, "render_pictures: cannot write %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: render_pictures OUTPUT_FOLDER SCALE,SCALE,... PICTURE.svg...\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    if (!output.mkpath(u"."_s)) {
        std::fprintf(stderr, "render_pictures: cannot make %s\n", argv[1]);
        return 1;
    }
    QList<int> scales;
    for (const QByteArray &scale : QByteArray(argv[2]).split(',')) {
        bool isNumber = false;
        scales.append(scale.toInt(&isNumber));
        if (!isNumber || scales.last() < 1) {
            std::fprintf(stderr, "render_pictures: %s is not a list of whole scales\n", argv[2]);
            return 2;
        }
    }
    for (int index = 3; index < argc; ++index) {
        if (!renderPicture(QString::fromLocal8Bit(argv[index]), output, scales))
            return 1;
    }
    return 0;
}
