#include "core/CheckSettings.h"

#include "core/CheckRules.h"
#include "core/IniFile.h"
#include "core/SafeFile.h"
#include "core/TrustedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// A settings file's lines are short; its lists of names could be long, but not longer than it.
const IniLimits kSettingsLimits{.largestFile = kLargestSettingsFile, .longestLine = kLargestSettingsFile, .mostKeys = 10'000};

// A list as written: "a, b" is read as a list already, "a b" as one string; both are split at
// commas and spaces.
QStringList words(const QStringList &items)
{
    static const QRegularExpression separators(u"[,\\s]+"_s);
    QStringList result;
    for (const QString &part : items)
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

// What a file is on disk now: a change to it changes this. Nothing when it is not there.
std::optional<FileStamp> stampOf(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileStamp{.device = quint64(status.st_dev),
                     .inode = quint64(status.st_ino),
                     .size = qint64(status.st_size),
#ifdef Q_OS_LINUX
                     .modifiedNs = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
#else
                     .modifiedNs = qint64(status.st_mtime) * 1'000'000'000};
#endif
#else
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    return FileStamp{.device = 0,
                     .inode = 0,
                     .size = info.size(),
                     .modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1'000'000};
#endif
}

// The settings files read, by file, with what the file was when read: kept for the life of the
// process (a language server reads one at every keystroke), for a few dozen files at most.
struct ReadSettings {
    FileStamp stamp;
    CheckSettings settings;
};
constexpr qsizetype kMostKeptFiles = 64;

QMutex &keptMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, ReadSettings> &kept()
{
    static QHash<QString, ReadSettings> files;
    return files;
}

} // namespace

QString FindSettingsFile(const QString &folder, QStringList *ignored)
{
    // The folders by their names alone, one look at each for the file.
    QString dir = QDir::cleanPath(QFileInfo(folder.isEmpty() ? u"."_s : folder).absoluteFilePath());
    const QString name = QString::fromUtf16(kSettingsFileName);
    for (;;) {
        const QString candidate = (dir.endsWith(u'/') ? dir : dir + u'/') + name;
        if (QFileInfo(candidate).isFile()) {
            const QString why = WhyNotTrusted(candidate);
            if (why.isEmpty())
                return candidate;
            if (ignored)
                ignored->append(candidate + u" is ignored: it "_s + why);
        }
        const qsizetype slash = dir.lastIndexOf(u'/');
        if (slash < 0 || dir.size() <= 1 || (slash == 2 && dir.size() == 3 && dir[1] == u':'))
            return {};
        QString parent = dir.left(slash);
        if (parent.isEmpty() || (parent.size() == 2 && parent[1] == u':'))
            parent += u'/';
        if (parent == dir)
            return {};
        dir = parent;
    }
}

CheckSettings CheckSettingsFromBytes(QByteArrayView bytes, const QString &file)
{
    CheckSettings settings;
    settings.file = file;
    const IniFile ini = IniFile::parse(bytes, kSettingsLimits);
    if (!ini.ok()) {
        settings.problems.append(ini.problem());
        return settings;
    }
    settings.problems += ini.lineProblems();

    const QString charset = ini.string(u"site/charset"_s).value_or(QString()).trimmed().toLower();
    if (charset == u"utf-8" || charset == u"utf8")
        settings.charset = u"utf-8"_s;
    else if (charset == u"gbk" || charset == u"gb2312")
        settings.charset = u"gbk"_s;
    else if (!charset.isEmpty())
        settings.problems.append(u"[site] charset \"%1\" is neither utf-8 nor gbk"_s.arg(charset));
    settings.dedeVersion = ini.string(u"site/version"_s).value_or(QString()).trimmed();

    for (const QString &name : words(ini.stringList(u"names/functions"_s)))
        settings.functions.insert(name.toLower());
    for (const QString &name : words(ini.stringList(u"names/tags"_s)))
        settings.tags.insert(name.toLower());
    for (const QString &letter : words(ini.stringList(u"names/flags"_s)))
        settings.flags.insert(letter);

    for (const QString &id : ini.childKeys(u"rules"_s)) {
        const QString word = ini.string(u"rules/"_s + id).value_or(QString()).trimmed().toLower();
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
    return settings;
}

CheckSettings ReadCheckSettings(const QString &file)
{
    const QString absolute = QFileInfo(file).absoluteFilePath();
    QFile in(file);
    const QFileInfo info(file);
    if (!info.isFile() || !in.open(QIODevice::ReadOnly)) {
        CheckSettings settings;
        settings.file = absolute;
        settings.problems.append(u"cannot be read"_s);
        return settings;
    }
    // Read no further than the limit: a file larger is a problem, whatever it holds.
    const QByteArray bytes = in.read(kLargestSettingsFile + 1);
    return CheckSettingsFromBytes(bytes, absolute);
}

CheckSettings SettingsForFolder(const QString &folder, QHash<QString, CheckSettings> *cache)
{
    QStringList ignored;
    const QString file = FindSettingsFile(folder, &ignored);
    if (file.isEmpty()) {
        CheckSettings none;
        none.notes = ignored;
        return none;
    }
    if (cache) {
        if (const auto found = cache->constFind(file); found != cache->cend()) {
            CheckSettings settings = *found;
            settings.notes = ignored;
            return settings;
        }
    }
    const std::optional<FileStamp> stamp = stampOf(file);
    CheckSettings settings;
    {
        QMutexLocker locker(&keptMutex());
        const auto found = kept().constFind(file);
        if (stamp && found != kept().cend() && found->stamp == *stamp)
            settings = found->settings;
        else
            settings.file.clear();
    }
    if (settings.file.isEmpty()) {
        settings = ReadCheckSettings(file);
        if (stamp) {
            QMutexLocker locker(&keptMutex());
            if (kept().size() >= kMostKeptFiles)
                kept().clear();
            kept().insert(file, {*stamp, settings});
        }
    }
    if (cache)
        cache->insert(file, settings);
    settings.notes = ignored;
    return settings;
}
