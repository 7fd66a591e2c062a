#pragma once
// The file in the user's configuration folder where the program keeps what it remembers. It
// holds only the program's own keys: anything else found in it is dropped when it is written
// again, a file larger than any the program writes is neither read nor kept, and a value out of
// its range reads as not set.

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
    // The builders' inputs that hold other than their initial value, by "builder/option" (the
    // builder descriptions' names); an input described nowhere is not kept.
    QHash<QString, QString> inputs;
    // The tabs whose page has "追加" on, by the tab's object name.
    QStringList appendingPages;
};

// The file's path: Vellumark/Vellumark.conf in the user's configuration folder.
QString PreferencesPath();

// What the file at the path holds; the defaults where it holds nothing usable, or is missing,
// too large or not a plain file.
SavedPreferences ReadPreferences(const QString &path);

// Writes the preferences over whatever the file held. False when it could not be written.
bool WritePreferences(const QString &path, const SavedPreferences &preferences);
