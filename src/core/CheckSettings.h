#pragma once
// A site's settings for the template checker, from a ".vellumark.ini" in the template's folder or
// the nearest folder above it that has one (an INI file, read by IniFile):
//
//   [site]
//   charset=gbk            ; utf-8 or gbk: how the site's templates are read unless told
//   version=5.7            ; the DedeCMS version the site runs
//   [names]
//   functions=my_cut, my_date   ; functions the site defines (extend.func.php), for function=
//   tags=mytag                  ; tags the site's own tag libraries add
//   flags=x                     ; flag letters the site added to its flag table
//   [rules]
//   unknown-function=off        ; off, note, warning or error
//   header-too-long=warning
//
// The rule levels, the extra function names, tags and flag letters are applied to the findings by
// FindingFilter.
//
// A settings file is used only when it is trusted (TrustedFile.h: the user's or root's, in no
// folder every user may write to); one that is not is passed over, with a note, and the search
// goes on above it. A file is read once and kept while it stays the same on disk.

#include "core/TemplateChecker.h"

#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// What a settings file makes of a rule: its findings dropped, or given another severity.
struct RuleLevel {
    bool off = false;
    Severity severity = Severity::Error; // when not off
};

struct CheckSettings {
    QString file;          // the settings file read, absolute; empty when there is none
    QString charset;       // "utf-8", "gbk", or empty: found out from the bytes
    QString dedeVersion;   // as written, e.g. "5.7"; empty when not said
    QSet<QString> functions; // lower case, as PHP looks functions up
    QSet<QString> tags;      // lower case, as DedeCMS looks tags up
    QSet<QString> flags;     // single letters, as written
    QHash<QString, RuleLevel> rules; // by rule id
    QStringList problems;  // what in the file could not be used, one line each
    // Settings files passed over on the way to this one (or to none), one note each, the file's
    // name first: "/tmp/x/.vellumark.ini is ignored: it lies in /tmp, a folder every user may
    // write to".
    QStringList notes;
};

// The largest settings file read: far larger than any site's, and a file larger is a problem.
inline constexpr qint64 kLargestSettingsFile = 1024 * 1024;

// The name of the settings file looked for.
inline constexpr char16_t kSettingsFileName[] = u".vellumark.ini";

// The nearest trusted settings file for a template: in the folder `folder` (absolute or relative
// to the current folder) or the nearest folder above it. Empty when there is none. Each file
// passed over as not trusted adds a note to `ignored`. One look (stat) per folder.
QString FindSettingsFile(const QString &folder, QStringList *ignored = nullptr);

// Reads a settings file. Unknown rules, levels and charsets are left out and named in problems;
// a file larger than kLargestSettingsFile, or with too long a line, is a problem and not read.
CheckSettings ReadCheckSettings(const QString &file);
// The same from the file's bytes.
CheckSettings CheckSettingsFromBytes(QByteArrayView bytes, const QString &file);

// The settings that apply to templates in the folder: those of its nearest settings file, or the
// defaults when there is none. The folders are looked through again each time, so that a file
// made or removed is seen at once; a file is read again only when it changed on disk (its
// device, inode, size or modification time). Settings files already read are also kept, by
// file, in `cache`, which answers without a look at the file: one run of a command sees each
// file as it first read it.
CheckSettings SettingsForFolder(const QString &folder, QHash<QString, CheckSettings> *cache = nullptr);
