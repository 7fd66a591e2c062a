#include "app/Program.h"

#include "app/MainWindow.h"

#include <QApplication>

int RunProgram()
{
    // Hiding to the tray, or closing a message box while hidden, must not end the program:
    // only the destruction of the main window does.
    QApplication::setQuitOnLastWindowClosed(false);
    auto *window = new MainWindow; // deleted when it is closed
    QObject::connect(window, &QObject::destroyed, qApp, &QCoreApplication::quit);
    window->show();
    window->installTrayIcon();
    QApplication::exec();
    return 0;
}
