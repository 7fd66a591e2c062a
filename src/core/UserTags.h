#pragma once
// The user's own tags: a builder's inputs kept under a name ("保存为我的标签" in the window), in
// a file of the user's configuration folder beside the window's preferences, where the window's
// finder and "vellumark snippet" find them. A tag is its builder and the values of the inputs
// that differ from the form's initial ones, by the builder descriptions' option names; the text
// is the builder's for those values, written anew each time.

#include "core/TemplateTokens.h"

#include <QHash>
#include <QList>
#include <QString>

struct UserTag {
    QString name;                  // as the user gave it, unique among the user's tags
    QString builder;               // the builder's name on the command line: arclist, list …
    QHash<QString, QString> inputs; // option → a box's text or a choice's item caption
    HeaderBytes charset = HeaderBytes::Gbk; // the site's when it was kept

    bool operator==(const UserTag &) const = default;
};

// The file: Vellumark/my-tags.ini in the user's configuration folder.
QString UserTagsPath();

// The tags in the file, in the order they were kept; none when it is missing or unreadable.
QList<UserTag> ReadUserTags(const QString &path);

// Keeps the tag, in place of one of the same name. False when the file could not be written.
bool KeepUserTag(const QString &path, const UserTag &tag);

// "my/NAME": how the command line and the finder name a tag of the user's.
QString UserTagId(const UserTag &tag);
