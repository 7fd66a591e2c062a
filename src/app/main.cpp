// Entry point: answers --help and --version on the terminal, refuses to start without a display,
// hands over to a program already running for this user, then runs the program.

#include "app/Program.h"
#include "app/SingleInstance.h"
#include "core/Version.h"

#include <QApplication>
#include <QCommandLineParser>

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

// Options that are answered on the terminal; any other argument is left to the window (Qt's own
// options such as -platform among them).
bool asksTheTerminal(int argc, char *argv[])
{
    for (int index = 1; index < argc; ++index) {
        for (const char *option : {"--help", "-h", "-?", "--help-all", "--version", "-v"}) {
            if (std::strcmp(argv[index], option) == 0)
                return true;
        }
    }
    return false;
}

int answerOnTerminal(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Vellumark: DedeCMS 模板标签生成器"_s);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app); // prints the help or the version and exits
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(u"Vellumark"_s);
    QCoreApplication::setOrganizationName(u"Vellumark"_s);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVellumarkVersion));
    if (asksTheTerminal(argc, argv))
        return answerOnTerminal(argc, argv);
    if (!hasDisplay()) {
        std::fputs("Vellumark needs a graphical display, and none is set (DISPLAY and WAYLAND_DISPLAY are empty).\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    // Lets a Wayland desktop match the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(u"io.github.vellumark.Vellumark"_s);
    InstallQtTranslation(app);

    SingleInstance instance;
    if (instance.forwardToRunningInstance())
        return 0;
    instance.listen();
    return RunProgram(&instance);
}
