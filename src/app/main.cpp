// The window program, which the vellumark command starts when it is given no command: refuses to
// start without a display, hands over to a program already running for this user, then runs the
// window. Also the hidden clipboard keeper.

#include "app/ClipboardKeeper.h"
#include "app/Program.h"
#include "app/QuitSignals.h"
#include "app/SingleInstance.h"
#include "core/Version.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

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

// Qt ends the process when its platform plugin cannot reach the display, with a few lines of
// its own and advice to reinstall. Until the application object stands, its messages wait here:
// a fatal one becomes one plain line that names the display and the exit code 1; otherwise they
// go out as usual once the application object stands.
QStringList startMessages;

void reportUnreachableDisplay(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtFatalMsg) {
        startMessages.append(message);
        return;
    }
    const QString display = qEnvironmentVariable("DISPLAY");
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    QString named = display.isEmpty() ? QString() : u"X display \""_s + display + u'"';
    if (!wayland.isEmpty())
        named += (named.isEmpty() ? QString() : u" or "_s) + u"Wayland display \""_s + wayland + u'"';
    if (named.isEmpty())
        named = u"a display for platform \""_s + qEnvironmentVariable("QT_QPA_PLATFORM") + u"\" (DISPLAY is not set)"_s;
    std::fprintf(stderr, "Vellumark cannot reach %s.\n", qUtf8Printable(named));
    std::_Exit(1);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(u"Vellumark"_s);
    QCoreApplication::setOrganizationName(u"Vellumark"_s);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVellumarkVersion));
    // The hidden mode that keeps copied text on the clipboard after the program has ended.
    // Its text comes from the program that starts it, on standard input; anything else is refused
    // before the display is reached.
    if (argc >= 2 && std::strcmp(argv[1], kKeepClipboardArgument) == 0) {
        if (argc != 2) {
            std::fprintf(stderr, "vellumark: %s takes no argument\n", kKeepClipboardArgument);
            return 2;
        }
        const std::optional<QByteArray> text = ReceiveHandedOverText();
        if (!text)
            return 1;
        qInstallMessageHandler(reportUnreachableDisplay);
        QGuiApplication app(argc, argv);
        qInstallMessageHandler(nullptr);
        return KeepClipboard(*text);
    }
    if (!hasDisplay()) {
        std::fputs("Vellumark needs a graphical display, and none is set (DISPLAY and WAYLAND_DISPLAY are empty).\n",
                   stderr);
        return 1;
    }
    qInstallMessageHandler(reportUnreachableDisplay);
    QApplication app(argc, argv);
    qInstallMessageHandler(nullptr);
    for (const QString &message : std::as_const(startMessages))
        qWarning("%s", qUtf8Printable(message));
    // Lets a Wayland desktop match the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(u"io.github.vellumark.Vellumark"_s);
    InstallQtTranslation(app);

    // Caught from here on: a signal that comes before the window exists closes it at once.
    QuitSignals quitSignals;
    SingleInstance instance;
    if (instance.forwardOrListen())
        return 0;
    return RunProgram(&instance, &quitSignals);
}
