#include "app/Program.h"

#include "app/MainWindow.h"

#include <QApplication>

int RunProgram()
{
    // Hiding to the tray, or closing a message box while hidden, must not end the program:
    // only the destruction of the main window does.
    QApplication::setQuitOnLastWindowClosed(false);
    const auto window = LoadMainWindow();
    QObject::connect(window->root(), &QObject::destroyed, qApp, &QCoreApplication::quit);
    QApplication::exec();
    return 0;
}
