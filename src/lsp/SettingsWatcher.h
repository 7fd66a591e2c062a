#pragma once
// The server's own watch on the folders whose settings file a document may use, for those the
// client's file watcher does not reach (above the workspace's folders, or every folder when the
// client watches none): a settings file made, written or removed there is told once per change
// on disk, by its stamp (its existence, size and modification time).

#include <QFileSystemWatcher>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QString>

class SettingsWatcher : public QObject {
    Q_OBJECT

public:
    explicit SettingsWatcher(QObject *parent = nullptr);

    // Watches the folder (absolute, clean) for its settings file; a folder watched already is
    // left as it is.
    void watch(const QString &folder);
    bool watches(const QString &folder) const { return m_folders.contains(folder); }

    // Takes the settings file's stamp as it is now; true when it differs from the one taken last
    // (or none was). The server calls it for every change it hears of, from the client or from
    // here, so that a change both report is handled once.
    bool restamp(const QString &file);

signals:
    // The settings file (absolute; it may no longer exist) changed on disk.
    void settingsFileChanged(const QString &file);

private:
    void folderChanged(const QString &folder);
    void fileChanged(const QString &file);

    QFileSystemWatcher m_watcher;
    QSet<QString> m_folders;              // watched
    QHash<QString, QString> m_fileStamps; // by settings file: its stamp when last taken
};

// The settings file a folder would hold.
QString SettingsFileIn(const QString &folder);
