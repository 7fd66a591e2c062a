#include "core/TrustedFile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

QString WhyNotTrusted(const QString &path)
{
#ifdef Q_OS_UNIX
    // Where the file really is, its links followed: a link in a trusted folder to a file in
    // /tmp is a file in /tmp.
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty())
        return u"cannot be found"_s;
    struct stat file {};
    if (::stat(QFile::encodeName(real).constData(), &file) != 0)
        return u"cannot be examined"_s;
    if (file.st_uid != ::geteuid() && file.st_uid != 0)
        return u"is owned by another user (uid %1)"_s.arg(file.st_uid);
    QString folder = real;
    while (folder.size() > 1) {
        const qsizetype slash = folder.lastIndexOf(u'/');
        folder.truncate(slash > 0 ? slash : 1);
        struct stat above {};
        if (::stat(QFile::encodeName(folder).constData(), &above) != 0)
            return u"lies in %1, which cannot be examined"_s.arg(folder);
        if (above.st_mode & S_IWOTH)
            return u"lies in %1, a folder every user may write to"_s.arg(folder);
    }
    return {};
#else
    Q_UNUSED(path);
    return {};
#endif
}
