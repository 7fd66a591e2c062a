#pragma once
// The file in the user's configuration folder where the program keeps what it remembers, an INI
// file (IniFile.h) as QSettings wrote it for earlier versions. It holds only the program's own
// keys: anything else found in it is dropped when it is written again, and a value out of its
// range reads as not set. What is written is always read back: an input too long for a line of
// the file, or the largest inputs when all of them would make the file too large, are not
// remembered. A file that cannot be read (too large, too long a line) is never written over: it
// is set aside as Vellumark.conf.broken (or .broken.1 …).

#include "core/TemplateTokens.h"

#include <QHash>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

struct SavedPreferences {
    std::optional<QPoint> position; // where the window was closed: its frame's top-left corner
    int page = 0;                   // the page shown last, 0 for the first
    bool quietCopies = false;       // copies confirmed in the status bar instead of a box
    HeaderBytes siteCharset = HeaderBytes::Gbk; // "网站编码"
    QString siteRoot;               // "打开网站目录…": the folder last opened
    // The builders' inputs that hold other than their initial value, by "builder/option" (the
    // builder descriptions' names); an input described nowhere is not kept.
    QHash<QString, QString> inputs;
    // The tabs whose page has "追加" on, by the tab's object name.
    QStringList appendingPages;
};

// The file's path: Vellumark/Vellumark.conf in the user's configuration folder.
QString PreferencesPath();

// The largest file read, and so written.
inline constexpr qint64 kLargestPreferencesFile = 4 * 1024 * 1024;

// What the file at the path holds; the defaults where it holds nothing usable, or is missing.
// A file that cannot be read (too large, not a plain file, …) gives the defaults and, in
// `problem`, why, in English, to follow the file's name.
SavedPreferences ReadPreferences(const QString &path, QString *problem = nullptr);

// Writes the preferences in place of whatever the file held. Empty when written, otherwise what
// went wrong, to follow the file's name. A file that could not be read is set aside first, and
// `setAside` says where.
QString WritePreferences(const QString &path, const SavedPreferences &preferences, QString *setAside = nullptr);
