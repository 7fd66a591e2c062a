/*
 * Collects the template files under a folder by a depth-first walk, built one of two ways: on Unix
 * it lists folders with opendir and readdir and looks at entries with lstat and stat on byte
 * paths, elsewhere it uses QDir and QFileInfo on text. TemplateFilesUnder looks at the starting
 * folder, then walk recurses into each subfolder where its name sorts among its siblings and
 * appends to one shared list in the order it visits. A set of folders already walked is shared
 * across the recursion, keyed by device and inode on Unix and by canonical path elsewhere, so a
 * folder reached again through a link is skipped. Problems go into the same list as files, each
 * with its message.
 */
#include "cli/TemplateWalk.h"

#include "cli/CommandLine.h"

#include <QSet>

#include <algorithm>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#else
#include <QDir>
#include <QFileInfo>
#endif

using namespace Qt::StringLiterals;

namespace {

bool isTemplateName(const QByteArray &name)
{
    // The suffix test runs on a lowercased copy, so "INDEX.HTM" and "a.Html" both count.
    const QByteArray lower = name.toLower();
    return lower.endsWith(".htm") || lower.endsWith(".html");
}

#ifdef Q_OS_UNIX
QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    // A "/" is added only when the folder lacks one: "site/" and "a.htm" give "site/a.htm", not
    // "site//a.htm", so paths keep the folder's name as given.
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QString systemProblem(const char *what, int error)
{
    // strerror's text is in the locale's encoding, hence fromLocal8Bit; for example "cannot be
    // read (Permission denied)".
    return QString::fromLatin1(what) + u" ("_s + QString::fromLocal8Bit(std::strerror(error)) + u')';
}

const QString kFolderLinkNotFollowed = u"is a symbolic link to a folder, which --fix does not follow; not checked"_s;

void walk(const QByteArray &folder, const struct stat &status, bool followFolderLinks, QSet<QByteArray> &seen,
          QList<WalkedFile> &files)
{
    // Device and inode together name a folder whatever path led to it, for example st_dev 2049 and
    // st_ino 131 give "2049:131"; a folder already walked, such as one above reached through a
    // link, returns here at once.
    const QByteArray id = QByteArray::number(qulonglong(status.st_dev)) + ':' + QByteArray::number(qulonglong(status.st_ino));
    if (seen.contains(id))
        return;
    seen.insert(id);
    DIR *dir = ::opendir(folder.constData());
    // A folder that cannot be opened is listed with the reason and nothing below it is walked.
    if (!dir) {
        files.append({folder, systemProblem("cannot be read", errno)});
        return;
    }
    // The kind of each entry, where the listing gives it: a regular file needs no look of its own,
    // and most files of a site are pictures, scripts and styles.
    QList<std::pair<QByteArray, unsigned char>> entries;
    while (const dirent *entry = ::readdir(dir)) {
        // This test also drops "." and "..", which would otherwise lead the walk back into the
        // folder and its parent.
        if (entry->d_name[0] != '.')
            entries.append({QByteArray(entry->d_name), entry->d_type});
    }
    ::closedir(dir);
    // Pairs compare by name first, in byte order, so the order never depends on readdir's; names
    // are unique in a folder, so the type never decides.
    std::sort(entries.begin(), entries.end());
    for (const auto &[name, type] : std::as_const(entries)) {
        const QByteArray path = joined(folder, name);
        // Entries whose type the listing does not give (DT_UNKNOWN), links and folders fall
        // through to lstat.
        if (type == DT_REG) {
            if (isTemplateName(name))
                files.append({path, QString()});
            continue;
        }
        // lstat rather than stat, so that a link is seen as a link and not as what it points to.
        struct stat entryStatus = {};
        if (::lstat(path.constData(), &entryStatus) != 0) {
            const int error = errno;
            if (error == ENOENT)
                continue; // removed meanwhile
            if (error == EACCES) {
                // Listed but not searchable: none of its entries can be looked at.
                files.append({folder, systemProblem("cannot be searched", error)});
                // Return rather than continue: every further entry of this folder would fail the
                // same way, so the folder is reported once.
                return;
            }
            // Other failures, such as a joined path longer than the system takes, list the entry
            // with its reason, and its siblings are still looked at.
            files.append({path, systemProblem("cannot be read", error)});
            continue;
        }
        const bool link = S_ISLNK(entryStatus.st_mode);
        // For a link, stat overwrites entryStatus with the target's, so the folder test and the
        // recursive walk's device and inode key concern the target.
        if (link && ::stat(path.constData(), &entryStatus) != 0) {
            // A link to nothing, a loop of links, or a place not allowed to be looked at.
            if (isTemplateName(name))
                files.append({path, QString()});
            continue;
        }
        if (S_ISDIR(entryStatus.st_mode)) {
            // Only a link to a folder is held back when followFolderLinks is false; a real folder
            // is still walked.
            if (link && !followFolderLinks)
                files.append({path, kFolderLinkNotFollowed});
            else
                walk(path, entryStatus, followFolderLinks, seen, files);
        } else if (isTemplateName(name)) {
            files.append({path, QString()});
        }
    }
}
#else
// The walk outside Unix: the canonical path resolves links, so as on Unix a folder is walked once
// however it is reached.
void walk(const QString &folder, bool followFolderLinks, QSet<QString> &seen, QList<WalkedFile> &files)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (seen.contains(canonical))
        return;
    seen.insert(canonical);
    QDir dir(folder);
    if (!dir.isReadable()) {
        files.append({ArgumentBytes(folder), u"cannot be read"_s});
        return;
    }
    QStringList names = dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::sort(names.begin(), names.end());
    for (const QString &name : std::as_const(names)) {
        if (name.startsWith(u'.'))
            continue;
        // Joins as joined does on Unix, adding "/" only when the folder lacks one.
        const QString path = folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
        // QFileInfo::isDir follows links, so a link to a folder is both isDir and isSymLink.
        const QFileInfo info(path);
        if (info.isDir() && info.isSymLink() && !followFolderLinks)
            files.append({ArgumentBytes(path), u"is a symbolic link to a folder, which --fix does not follow; not checked"_s});
        else if (info.isDir())
            walk(path, followFolderLinks, seen, files);
        else if (isTemplateName(name.toUtf8()))
            files.append({ArgumentBytes(path), QString()});
    }
}
#endif

} // namespace

// The starting folder is looked at with stat, which follows links, so a folder given as a link is
// walked even when followFolderLinks is false.
QList<WalkedFile> TemplateFilesUnder(const QByteArray &folder, bool followFolderLinks)
{
    QList<WalkedFile> files;
#ifdef Q_OS_UNIX
    QSet<QByteArray> seen;
    struct stat status = {};
    // When the starting name cannot be looked at, the result is that one entry with its reason.
    if (::stat(folder.constData(), &status) != 0) {
        files.append({folder, u"cannot be read ("_s + QString::fromLocal8Bit(std::strerror(errno)) + u')'});
        return files;
    }
    walk(folder, status, followFolderLinks, seen, files);
#else
    QSet<QString> seen;
    // Outside Unix the walk works on text from ArgumentText, and each listed path goes back to
    // bytes through ArgumentBytes.
    walk(ArgumentText(folder), followFolderLinks, seen, files);
#endif
    return files;
}

bool IsFolder(const QByteArray &name)
{
#ifdef Q_OS_UNIX
    struct stat status = {};
    // stat follows links, so a link to a folder counts; a name that cannot be looked at is not a
    // folder.
    return ::stat(name.constData(), &status) == 0 && S_ISDIR(status.st_mode);
#else
    return QFileInfo(ArgumentText(name)).isDir();
#endif
}
