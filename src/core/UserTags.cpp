/*
 * Reads and writes the user's kept tags as numbered keys of an IniFile. tagsIn turns the keys
 * under "tags/" into UserTag values, and putTags writes a whole list back as numbers 1 to N
 * followed by "tags/size". Keeping, deleting and renaming each work inside UpdateIniFile: they
 * read the full list from the file, change it in memory and rewrite every tag. The same limits,
 * kUserTagsLimits, apply to reading and to writing, so a file written here can be read back.
 */
#include "core/UserTags.h"

#include <QSet>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kTags = u"tags"_s;
const QString kPrefix = u"tags/"_s;
const QString kSize = u"tags/size"_s;
// A kept box's text is a line of the file: a long custom template fits.
const IniLimits kUserTagsLimits{.largestFile = kLargestUserTagsFile, .longestLine = 1024 * 1024, .mostKeys = 1'000'000};

// The tags an INI file holds: one pass over its keys, whatever their number.
QList<UserTag> tagsIn(const IniFile &ini)
{
    // Without a positive "tags/size" there are no tags, whatever keys the file holds. The size
    // also bounds the numbers read: with a size of 2, keys under "tags/3/" are ignored.
    bool sized = false;
    const qsizetype size = ini.string(kSize).value_or(QString()).trimmed().toLongLong(&sized);
    if (!sized || size <= 0)
        return {};
    // Each tag keeps its array number so that, after one unordered pass over the entries, the tags
    // can be put back in the file's order.
    struct Numbered {
        qsizetype number;
        UserTag tag;
    };
    QHash<qsizetype, qsizetype> byNumber; // the array's index → position in `found`
    QList<Numbered> found;
    for (const IniFile::Entry &entry : ini.entries()) {
        if (!entry.key.startsWith(kPrefix))
            continue;
        const qsizetype slash = entry.key.indexOf(u'/', kPrefix.size());
        if (slash < 0)
            continue;
        bool isNumber = false;
        const qsizetype number = QStringView(entry.key).sliced(kPrefix.size(), slash - kPrefix.size()).toLongLong(&isNumber);
        if (!isNumber || number < 1 || number > size)
            continue;
        // The first key seen for a number creates its entry; later keys with that number fill the
        // same UserTag through byNumber.
        auto at = byNumber.constFind(number);
        if (at == byNumber.cend()) {
            at = byNumber.insert(number, found.size());
            found.append({number, UserTag()});
        }
        UserTag &tag = found[*at].tag;
        const QStringView field = QStringView(entry.key).sliced(slash + 1);
        const QString value = ini.string(entry.key).value_or(QString());
        // Fields other than name, builder, charset and "inputs/OPTION" are ignored. Any charset
        // other than "utf-8" counts as GBK. An input key needs a non-empty option name with no
        // further "/".
        if (field == u"name")
            tag.name = value;
        else if (field == u"builder")
            tag.builder = value;
        else if (field == u"charset")
            tag.charset = value == u"utf-8" ? HeaderBytes::Utf8 : HeaderBytes::Gbk;
        else if (field.startsWith(u"inputs/") && !field.sliced(7).contains(u'/') && field.size() > 7)
            tag.inputs.insert(field.sliced(7).toString(), value);
    }
    std::sort(found.begin(), found.end(), [](const Numbered &a, const Numbered &b) { return a.number < b.number; });
    QList<UserTag> tags;
    QSet<QString> names;
    for (Numbered &numbered : found) {
        UserTag &tag = numbered.tag;
        // A tag with a blank name or no builder is skipped. Of two tags with the same name, only
        // the lower-numbered one is kept, because the list is already sorted.
        if (tag.name.trimmed().isEmpty() || tag.builder.isEmpty() || names.contains(tag.name))
            continue;
        names.insert(tag.name);
        tags.append(std::move(tag));
    }
    return tags;
}

// Writes the tags as the array QSettings' beginWriteArray wrote, in place of the file's.
void putTags(IniFile &ini, const QList<UserTag> &tags)
{
    // Clearing the whole group first removes the keys of tags no longer in the list, such as those
    // of the last number after a delete.
    ini.removeGroup(kTags);
    for (qsizetype index = 0; index < tags.size(); ++index) {
        const QString prefix = kPrefix + QString::number(index + 1) + u'/';
        const UserTag &tag = tags[index];
        ini.setString(prefix + u"name"_s, tag.name);
        ini.setString(prefix + u"builder"_s, tag.builder);
        ini.setString(prefix + u"charset"_s, tag.charset == HeaderBytes::Utf8 ? u"utf-8"_s : u"gbk"_s);
        for (auto value = tag.inputs.cbegin(); value != tag.inputs.cend(); ++value)
            ini.setString(prefix + u"inputs/"_s + value.key(), value.value());
    }
    ini.setString(kSize, QString::number(tags.size()));
}

qsizetype indexOf(const QList<UserTag> &tags, const QString &name)
{
    const auto found = std::find_if(tags.cbegin(), tags.cend(), [&name](const UserTag &kept) { return kept.name == name; });
    return found == tags.cend() ? -1 : found - tags.cbegin();
}

} // namespace

QString UserTagsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Vellumark/my-tags.ini"_s;
}

UserTagList ReadUserTags(const QString &path)
{
    UserTagList list;
    // ReadIniFile fills the problem when the file cannot be read; tags are taken only from a file
    // read without one.
    const IniFile ini = ReadIniFile(path, kUserTagsLimits, &list.problem);
    if (list.problem.isEmpty())
        list.tags = tagsIn(ini);
    return list;
}

UserTagList UserTagsFromBytes(QByteArrayView bytes)
{
    UserTagList list;
    const IniFile ini = IniFile::parse(bytes, kUserTagsLimits);
    if (ini.ok())
        list.tags = tagsIn(ini);
    else
        list.problem = ini.problem();
    return list;
}

QByteArray UserTagsFileBytes(const QList<UserTag> &tags, QString *problem)
{
    IniFile ini;
    putTags(ini, tags);
    return ini.serialize(kUserTagsLimits, problem);
}

IniUpdate KeepUserTag(const QString &path, const UserTag &tag)
{
    // SetAside lets a tag be kept even when the file is unreadable, once that file is moved aside.
    // A tag replacing one of the same name keeps that tag's place in the list.
    return UpdateIniFile(path, kUserTagsLimits, UnreadableFile::SetAside, [&tag](IniFile &ini) {
        QList<UserTag> tags = tagsIn(ini);
        if (const qsizetype same = indexOf(tags, tag.name); same >= 0)
            tags[same] = tag;
        else
            tags.append(tag);
        putTags(ini, tags);
        // An empty text means the change has no refusal; DeleteUserTag and RenameUserTag return
        // their refusal text in its place.
        return QString();
    });
}

IniUpdate DeleteUserTag(const QString &path, const QString &name)
{
    return UpdateIniFile(path, kUserTagsLimits, UnreadableFile::Keep, [&name](IniFile &ini) {
        QList<UserTag> tags = tagsIn(ini);
        const qsizetype same = indexOf(tags, name);
        if (same < 0)
            return u"has no tag named \"%1\""_s.arg(EscapedTagName(name));
        tags.removeAt(same);
        putTags(ini, tags);
        return QString();
    });
}

IniUpdate RenameUserTag(const QString &path, const QString &name, const QString &newName)
{
    return UpdateIniFile(path, kUserTagsLimits, UnreadableFile::Keep, [&](IniFile &ini) {
        QList<UserTag> tags = tagsIn(ini);
        const qsizetype same = indexOf(tags, name);
        if (same < 0)
            return u"has no tag named \"%1\""_s.arg(EscapedTagName(name));
        // The checks run in order: the old name must exist, the new one must not be blank, and no
        // other tag may have it. Giving a tag its own name passes and rewrites the file.
        if (newName.trimmed().isEmpty())
            return u"cannot give a tag an empty name"_s;
        if (newName != name && indexOf(tags, newName) >= 0)
            return u"has a tag named \"%1\" already"_s.arg(EscapedTagName(newName));
        tags[same].name = newName;
        putTags(ini, tags);
        return QString();
    });
}

QString UserTagId(const UserTag &tag)
{
    return u"my/"_s + tag.name;
}

QString EscapedTagName(const QString &name)
{
    // The backslash is escaped too, so a name holding a backslash followed by "n" shows as "\\n"
    // and cannot be mistaken for a line break shown as "\n".
    QString escaped;
    escaped.reserve(name.size());
    for (const QChar c : name) {
        switch (c.unicode()) {
        case u'\\': escaped += u"\\\\"_s; break;
        case u'\n': escaped += u"\\n"_s; break;
        case u'\t': escaped += u"\\t"_s; break;
        case u'\r': escaped += u"\\r"_s; break;
        default: escaped += c;
        }
    }
    return escaped;
}
