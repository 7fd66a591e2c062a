// The floors of the window program's start: programs of their own that link Qt Widgets alone,
// started and timed exactly as the window program is (see startup_bench).
//
//   window_floor bare    an empty top-level QWidget at the main window's size
//   window_floor label   the same window with one Chinese QLabel: the first text drawn, so the
//                        font database and a CJK font, which the bare window never needs
//
// Each runs until it is killed, like the window program.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    const bool label = argc == 2 && std::strcmp(argv[1], "label") == 0;
    if (argc != 2 || (!label && std::strcmp(argv[1], "bare") != 0)) {
        std::fputs("usage: window_floor bare|label\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Vellumark"));
    // The main window's size on a 96 dpi screen: the form's 627x571 and the status bar.
    window.resize(627, 590);
    if (label)
        new QLabel(QStringLiteral("首页标签"), &window);
    window.show();
    return QApplication::exec();
}
