#include "core/UserTags.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kTags = u"tags"_s;
const QString kName = u"name"_s;
const QString kBuilder = u"builder"_s;
const QString kCharset = u"charset"_s;
const QString kInputs = u"inputs"_s;
// A file of the user's tags is small; one far larger is not theirs to read.
constexpr qint64 kLargestFile = 4 * 1024 * 1024;

} // namespace

QString UserTagsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Vellumark/my-tags.ini"_s;
}

QList<UserTag> ReadUserTags(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile() || file.size() > kLargestFile)
        return {};
    QSettings settings(path, QSettings::IniFormat);
    QList<UserTag> tags;
    const int count = settings.beginReadArray(kTags);
    for (int index = 0; index < count; ++index) {
        settings.setArrayIndex(index);
        UserTag tag;
        tag.name = settings.value(kName).toString();
        tag.builder = settings.value(kBuilder).toString();
        tag.charset = settings.value(kCharset).toString() == u"utf-8" ? HeaderBytes::Utf8 : HeaderBytes::Gbk;
        settings.beginGroup(kInputs);
        for (const QString &option : settings.childKeys())
            tag.inputs.insert(option, settings.value(option).toString());
        settings.endGroup();
        const bool named = std::any_of(tags.cbegin(), tags.cend(), [&tag](const UserTag &kept) { return kept.name == tag.name; });
        if (!tag.name.trimmed().isEmpty() && !tag.builder.isEmpty() && !named)
            tags.append(tag);
    }
    settings.endArray();
    return tags;
}

bool KeepUserTag(const QString &path, const UserTag &tag)
{
    QList<UserTag> tags = ReadUserTags(path);
    const auto same = std::find_if(tags.begin(), tags.end(), [&tag](const UserTag &kept) { return kept.name == tag.name; });
    if (same != tags.end())
        *same = tag;
    else
        tags.append(tag);
    QSettings settings(path, QSettings::IniFormat);
    settings.clear();
    settings.beginWriteArray(kTags, int(tags.size()));
    for (int index = 0; index < tags.size(); ++index) {
        settings.setArrayIndex(index);
        const UserTag &kept = tags[index];
        settings.setValue(kName, kept.name);
        settings.setValue(kBuilder, kept.builder);
        settings.setValue(kCharset, kept.charset == HeaderBytes::Utf8 ? u"utf-8"_s : u"gbk"_s);
        settings.beginGroup(kInputs);
        for (auto value = kept.inputs.cbegin(); value != kept.inputs.cend(); ++value)
            settings.setValue(value.key(), value.value());
        settings.endGroup();
    }
    settings.endArray();
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString UserTagId(const UserTag &tag)
{
    return u"my/"_s + tag.name;
}
