/*
 * Watches settings files with a QFileSystemWatcher on each folder and, when it exists, on the
 * folder's settings file. A change is reported only when the file's stamp differs from the one
 * recorded last. Both watcher signals and outside callers go through restamp, which keeps one
 * stamp per file in m_fileStamps.
 */
#include "lsp/SettingsWatcher.h"

#include "core/CheckSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QString stampOf(const QString &file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return u"none"_s;
    // Size and modification time in milliseconds, joined by a space. A missing file stamps as
    // "none", so creating or deleting it always changes the stamp.
    return u"%1 %2"_s.arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
}

} // namespace

QString SettingsFileIn(const QString &folder)
{
    return QDir(folder).filePath(QString::fromUtf16(kSettingsFileName));
}

SettingsWatcher::SettingsWatcher(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &SettingsWatcher::folderChanged);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &SettingsWatcher::fileChanged);
}

void SettingsWatcher::watch(const QString &folder)
{
    // Repeated calls for one folder add no paths.
    if (m_folders.contains(folder))
        return;
    const QString file = SettingsFileIn(folder);
    m_folders.insert(folder);
    // An existing stamp is kept, so one already taken by restamp is not overwritten.
    if (!m_fileStamps.contains(file))
        m_fileStamps.insert(file, stampOf(file));
    // Only paths that exist are added; a settings file made later is picked up through
    // folderChanged.
    if (QFileInfo(folder).isDir())
        m_watcher.addPath(folder);
    if (QFileInfo::exists(file))
        m_watcher.addPath(file);
}

bool SettingsWatcher::restamp(const QString &file)
{
    const QString stamp = stampOf(file);
    const auto known = m_fileStamps.find(file);
    // An unchanged stamp returns false, so one disk change reported by several sources is emitted
    // once.
    if (known != m_fileStamps.end() && *known == stamp)
        return false;
    m_fileStamps.insert(file, stamp);
    return true;
}

// A file was made, removed or renamed in the folder: its settings file may be among them.
void SettingsWatcher::folderChanged(const QString &folder)
{
    const QString file = SettingsFileIn(folder);
    // A file written by renaming another onto it is a new file to watch.
    if (QFileInfo::exists(file) && !m_watcher.files().contains(file))
        m_watcher.addPath(file);
    if (restamp(file))
        emit settingsFileChanged(file);
}

void SettingsWatcher::fileChanged(const QString &file)
{
    // Re-adds the file when it exists but is no longer among the watched ones, as after it was
    // replaced.
    if (QFileInfo::exists(file) && !m_watcher.files().contains(file))
        m_watcher.addPath(file);
    if (restamp(file))
        emit settingsFileChanged(file);
}
