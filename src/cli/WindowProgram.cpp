#include "cli/WindowProgram.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#else
#include <QProcess>
#endif

using namespace Qt::StringLiterals;

namespace {

QString windowProgramPath()
{
    const QString folder = QCoreApplication::applicationDirPath();
    const QString name = u"vellumark-window"_s + (QSysInfo::productType() == u"windows" ? u".exe"_s : QString());
    for (const QString &candidate : {folder + u'/' + name,
                                     folder + u'/' + QString::fromUtf8(VELLUMARK_WINDOW_FOLDER) + u'/' + name}) {
        if (QFileInfo(candidate).isExecutable())
            return QFileInfo(candidate).absoluteFilePath();
    }
    return {};
}

} // namespace

int RunWindowProgram(int argc, char *argv[])
{
    // The application object only finds this program's folder; the window makes its own. It gets
    // a copy of the arguments, which it may rearrange.
    std::vector<char *> arguments(argv, argv + argc);
    int count = argc;
    QString path;
    {
        const QCoreApplication application(count, arguments.data());
        path = windowProgramPath();
    }
    if (path.isEmpty()) {
        std::fputs("vellumark: the window program (vellumark-window) is not installed beside this one.\n", stderr);
        return 1;
    }
#ifdef Q_OS_UNIX
    const QByteArray file = QFile::encodeName(path);
    // argv[0] stays as the user gave it: the window's class and its messages keep the command's name.
    ::execv(file.constData(), argv);
    std::fprintf(stderr, "vellumark: cannot start %s: %s\n", file.constData(), std::strerror(errno));
    return 1;
#else
    QStringList windowArguments;
    for (int index = 1; index < argc; ++index)
        windowArguments.append(QString::fromLocal8Bit(argv[index]));
    QProcess window;
    window.setProcessChannelMode(QProcess::ForwardedChannels);
    window.setInputChannelMode(QProcess::ForwardedInputChannel);
    window.start(path, windowArguments);
    if (!window.waitForStarted() || !window.waitForFinished(-1)) {
        std::fprintf(stderr, "vellumark: cannot start %s\n", qUtf8Printable(path));
        return 1;
    }
    return window.exitCode();
#endif
}
