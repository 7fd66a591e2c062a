// Prints the HTML5 slideshow block for the inputs given on the command line, for the browser
// test. Usage: compose_html5_slideshow [WIDTH HEIGHT COUNT [SERIAL]]; no arguments give the form's
// initial inputs and serial 1. The block is written in UTF-8 with its CR LF line breaks.
#include "core/Html5SlideshowComposer.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 1 && argc != 4 && argc != 5) {
        std::fputs("Usage: compose_html5_slideshow [WIDTH HEIGHT COUNT [SERIAL]]\n", stderr);
        return 2;
    }
    SlideshowRequest request;
    int serial = 1;
    if (argc >= 4) {
        request.width = QString::fromLocal8Bit(argv[1]);
        request.height = QString::fromLocal8Bit(argv[2]);
        request.pictureCount = QString::fromLocal8Bit(argv[3]);
    }
    if (argc == 5)
        serial = QByteArray(argv[4]).toInt();
    const QByteArray text = ComposeHtml5Slideshow(request, serial).toUtf8();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
