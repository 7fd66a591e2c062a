#include "app/Program.h"

#include "app/ClipboardKeeper.h"
#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "app/Preferences.h"
#include "app/QuitSignals.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QStatusBar>
#include <QTranslator>

#include <cstdio>

using namespace Qt::StringLiterals;

void InstallQtTranslation(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), u"qtbase"_s, u"_"_s,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

namespace {

// Without a font for Simplified Chinese every caption is an empty box: say so on the terminal
// and once in the window, in English, which any font shows, and in Chinese.
void warnWithoutChineseFont(MainWindow &window)
{
    if (!QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
        return;
    const QString warning = u"Vellumark: no installed font covers Simplified Chinese, so the captions show as empty "
                            u"boxes. Install fonts-wqy-microhei or fonts-noto-cjk. "
                            u"没有可显示简体中文的字体，请安装 fonts-wqy-microhei 或 fonts-noto-cjk。"_s;
    std::fprintf(stderr, "%s\n", qUtf8Printable(warning));
    window.statusBar()->showMessage(warning);
}

} // namespace

int RunProgram(SingleInstance *instance, QuitSignals *quitSignals)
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
    // A quit signal closes an open message box first: its own loop would keep the window alive.
    if (quitSignals) {
        QObject::connect(quitSignals, &QuitSignals::quitRequested, window, [window] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            QMetaObject::invokeMethod(window, &MainWindow::close, Qt::QueuedConnection);
        });
    }
    window->show();
    warnWithoutChineseFont(*window);
    QApplication::exec();
    HandOverClipboard(QCoreApplication::applicationFilePath());
    return 0;
}
