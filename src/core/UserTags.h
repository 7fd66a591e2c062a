#pragma once
// The user's own tags: a builder's inputs kept under a name ("保存为我的标签" in the window), in
// a file of the user's configuration folder beside the window's preferences, where the window's
// finder and "vellumark snippet" find them. A tag is its builder and the values of the inputs
// that differ from the form's initial ones, by the builder descriptions' option names, and the
// site's charset when it was kept, which its text is always written for; the text is the
// builder's for those values, written anew each time.
//
// The file is an INI file (IniFile.h) as QSettings wrote it for earlier versions: an array
// "tags" (tags\1\name=…, tags\1\builder=…, tags\1\charset=…, tags\1\inputs\OPTION=…,
// tags\size=N). It is changed under its lock file, and only when it was read: a file too large
// or too broken to read is set aside as my-tags.ini.broken (or .broken.1 …) before a tag is kept,
// never overwritten.

#include "core/IniFile.h"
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

// The largest file of the user's tags read, and so written: some 60,000 tags of a few inputs.
inline constexpr qint64 kLargestUserTagsFile = 16 * 1024 * 1024;

// The file: Vellumark/my-tags.ini in the user's configuration folder.
QString UserTagsPath();

struct UserTagList {
    QList<UserTag> tags; // in the order they were kept
    QString problem;     // why the file could not be read, in English, to follow its name
};

// The tags in the file; none when it is missing, and none with the problem when it cannot be
// read. A tag without a name or builder, or named as one before it, is left out.
UserTagList ReadUserTags(const QString &path);

// The tags a file's bytes hold, and the bytes of a file holding the tags (empty, with the problem
// set, when they would pass the limits): what ReadUserTags and the changes below read and write.
UserTagList UserTagsFromBytes(QByteArrayView bytes);
QByteArray UserTagsFileBytes(const QList<UserTag> &tags, QString *problem);

// Keeps the tag, in place of one of the same name. A file that could not be read is set aside
// first (the update's setAside says where).
IniUpdate KeepUserTag(const QString &path, const UserTag &tag);
// Deletes the tag of that name; "has no tag named …" when there is none. A file that cannot be
// read is left as it is.
IniUpdate DeleteUserTag(const QString &path, const QString &name);
// Gives the tag another name, in its place; refused when the new name is empty or another tag's.
IniUpdate RenameUserTag(const QString &path, const QString &name, const QString &newName);

// "my/NAME": how the command line and the finder name a tag of the user's.
QString UserTagId(const UserTag &tag);
// A name on one line: "\" as "\\", a line break as "\n", a TAB as "\t", a carriage return as "\r".
QString EscapedTagName(const QString &name);
