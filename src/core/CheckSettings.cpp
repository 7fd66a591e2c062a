#include "core/CheckSettings.h"

#include "core/CheckRules.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

// A list as written: QSettings hands "a, b" over as a list already, "a b" as one string; both
// are split at commas and spaces.
QStringList words(const QVariant &value)
{
    static const QRegularExpression separators(u"[,\\s]+"_s);
    QStringList result;
    for (const QString &part : value.toStringList())
        result += part.split(separators, Qt::SkipEmptyParts);
    return result;
}

std::optional<RuleLevel> levelNamed(const QString &word)
{
    if (word == u"off")
        return RuleLevel{.off = true, .severity = Severity::Error};
    if (word == u"error")
        return RuleLevel{.off = false, .severity = Severity::Error};
    if (word == u"warning")
        return RuleLevel{.off = false, .severity = Severity::Warning};
    if (word == u"note")
        return RuleLevel{.off = false, .severity = Severity::Note};
    return std::nullopt;
}

QString didYouMean(const QString &id)
{
    const QString closest = ClosestRuleId(id);
    return closest.isEmpty() ? QString() : u"; did you mean \"%1\"?"_s.arg(closest);
}

} // namespace

QString FindSettingsFile(const QString &folder)
{
    QDir dir(QFileInfo(folder.isEmpty() ? u"."_s : folder).absoluteFilePath());
    for (;;) {
        const QFileInfo candidate(dir.filePath(QString::fromUtf16(kSettingsFileName)));
        if (candidate.isFile())
            return candidate.absoluteFilePath();
        if (!dir.cdUp())
            return {};
    }
}

CheckSettings ReadCheckSettings(const QString &file)
{
    CheckSettings settings;
    settings.file = QFileInfo(file).absoluteFilePath();
    if (!QFileInfo(file).isReadable()) {
        settings.problems.append(u"cannot be read"_s);
        return settings;
    }
    QSettings ini(file, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        settings.problems.append(u"is not a valid INI file"_s);
        return settings;
    }

    const QString charset = ini.value(u"site/charset"_s).toString().trimmed().toLower();
    if (charset == u"utf-8" || charset == u"utf8")
        settings.charset = u"utf-8"_s;
    else if (charset == u"gbk" || charset == u"gb2312")
        settings.charset = u"gbk"_s;
    else if (!charset.isEmpty())
        settings.problems.append(u"[site] charset \"%1\" is neither utf-8 nor gbk"_s.arg(charset));
    settings.dedeVersion = ini.value(u"site/version"_s).toString().trimmed();

    for (const QString &name : words(ini.value(u"names/functions"_s)))
        settings.functions.insert(name.toLower());
    for (const QString &name : words(ini.value(u"names/tags"_s)))
        settings.tags.insert(name.toLower());
    for (const QString &letter : words(ini.value(u"names/flags"_s)))
        settings.flags.insert(letter);

    ini.beginGroup(u"rules"_s);
    for (const QString &id : ini.childKeys()) {
        const QString word = ini.value(id).toString().trimmed().toLower();
        if (!FindCheckRule(id)) {
            settings.problems.append(u"[rules] has no rule \"%1\"%2"_s.arg(id, didYouMean(id)));
            continue;
        }
        const std::optional<RuleLevel> level = levelNamed(word);
        if (!level) {
            settings.problems.append(u"[rules] %1=%2: the level is off, note, warning or error"_s.arg(id, word));
            continue;
        }
        settings.rules.insert(id, *level);
    }
    ini.endGroup();
    return settings;
}

CheckSettings SettingsForFolder(const QString &folder, QHash<QString, CheckSettings> *cache)
{
    const QString file = FindSettingsFile(folder);
    if (file.isEmpty())
        return {};
    if (cache) {
        if (const auto found = cache->constFind(file); found != cache->cend())
            return *found;
    }
    CheckSettings settings = ReadCheckSettings(file);
    if (cache)
        cache->insert(file, settings);
    return settings;
}
