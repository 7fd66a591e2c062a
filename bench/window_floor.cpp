// The floors of the window program's start: programs of their own that link Qt Widgets alone,
// started and timed exactly as the window program is (see startup_bench).
//
//   window_floor bare WxH    an empty top-level QWidget of that size (the main window's, which
//                            startup_bench passes)
//   window_floor label WxH   the same window with one Chinese QLabel: the first text drawn, so
//                            the font database and a CJK font, which the bare window never needs
//
// Each runs until it is killed, like the window program.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    const bool label = argc == 3 && std::strcmp(argv[1], "label") == 0;
    int width = 0;
    int height = 0;
    if (argc != 3 || (!label && std::strcmp(argv[1], "bare") != 0)
        || std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        std::fputs("usage: window_floor bare|label WIDTHxHEIGHT\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Vellumark"));
    window.resize(width, height);
    if (label)
        new QLabel(QStringLiteral("首页标签"), &window);
    window.show();
    return QApplication::exec();
}
