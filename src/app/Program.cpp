#include "app/Program.h"

#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "app/Preferences.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

void InstallQtTranslation(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), u"qtbase"_s, u"_"_s,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

int RunProgram(SingleInstance *instance)
{
    // Hiding to the tray, or closing a message box while hidden, must not end the program:
    // only the destruction of the main window does.
    QApplication::setQuitOnLastWindowClosed(false);
    auto *window = new MainWindow; // deleted when it is closed
    RestorePreferences(*window);
    QObject::connect(window, &MainWindow::closing, window, [window] { SavePreferences(*window); });
    QObject::connect(window, &QObject::destroyed, qApp, &QCoreApplication::quit);
    if (instance)
        QObject::connect(instance, &SingleInstance::showRequested, window, &MainWindow::showWindow);
    window->show();
    QApplication::exec();
    return 0;
}
