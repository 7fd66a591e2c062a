// Start routine: load the main window, run the message loop, and end with exit code 0 once the
// window has been destroyed (menu item "关闭" or any other closing of the window).

#include "app/MainWindow.h"

#include <QApplication>

#include <cstdio>

namespace {

bool hasDisplay()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    if (!hasDisplay()) {
        std::fputs("Vellumark needs a graphical display, and none is set (DISPLAY and WAYLAND_DISPLAY are empty).\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellumark"));
    // Hiding to the tray or closing a message box while hidden must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);

    const auto window = LoadMainWindow();
    QObject::connect(window->root(), &QObject::destroyed, &app, &QCoreApplication::quit);
    QApplication::exec();
    return 0;
}
