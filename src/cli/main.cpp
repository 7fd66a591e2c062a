// The vellumark command: tag, snippet and check on the terminal, on Qt Core alone and without a
// display; with no command, the window program takes the process over.

#include "cli/CommandLine.h"
#include "cli/WindowProgram.h"
#include "core/Version.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(u"Vellumark"_s);
    QCoreApplication::setOrganizationName(u"Vellumark"_s);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVellumarkVersion));
    if (const std::optional<int> exitCode = RunCommandLine(argc, argv))
        return *exitCode;
    return RunWindowProgram(argc, argv);
}
