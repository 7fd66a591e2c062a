#pragma once
// A site's settings for the template checker, from a ".vellumark.ini" in the template's folder or
// the nearest folder above it that has one (read with QSettings' INI format):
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

#include "core/TemplateChecker.h"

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
};

// The name of the settings file looked for.
inline constexpr char16_t kSettingsFileName[] = u".vellumark.ini";

// The nearest settings file for a template: in the folder `folder` (absolute or relative to the
// current folder) or the nearest folder above it. Empty when there is none.
QString FindSettingsFile(const QString &folder);

// Reads a settings file. Unknown rules, levels and charsets are left out and named in problems.
CheckSettings ReadCheckSettings(const QString &file);

// The settings that apply to templates in the folder: those of its nearest settings file, or the
// defaults when there is none. Settings files already read are kept, by file, in `cache`.
CheckSettings SettingsForFolder(const QString &folder, QHash<QString, CheckSettings> *cache = nullptr);
