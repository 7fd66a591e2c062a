#include "app/PreferencesFile.h"

#include "core/BuilderDescriptions.h"

#include "core/IniFile.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kPositionKey = u"window/position"_s;
const QString kPageKey = u"window/page"_s;
const QString kQuietCopiesKey = u"copy/quiet"_s;
const QString kSiteCharsetKey = u"site/charset"_s; // "gbk" or "utf-8"
const QString kSiteRootKey = u"site/root"_s;
const QString kInputsGroup = u"inputs/"_s;
const QString kAppendGroup = u"append"_s;

// The program's own file is a few hundred bytes, some 100 KiB with every input box full, and
// more with a long custom template, each a line of the file.
const IniLimits kPreferencesLimits{.largestFile = kLargestPreferencesFile, .longestLine = 1024 * 1024, .mostKeys = 10'000};
// Window coordinates beyond these are on no screen (X11 keeps them in 16 bits).
constexpr int kFarthestCoordinate = 32767;

std::optional<QPoint> position(const IniFile &ini)
{
    const std::optional<QPoint> point = ini.point(kPositionKey);
    if (!point)
        return std::nullopt;
    const auto far = [](int coordinate) { return coordinate > kFarthestCoordinate || coordinate < -kFarthestCoordinate; };
    if (far(point->x()) || far(point->y()))
        return std::nullopt;
    return point;
}

// A value written from a text: not a list, nor a value QSettings gave another type.
std::optional<QString> text(const IniFile &ini, const QString &key)
{
    const IniFile::Entry *entry = ini.entry(key);
    if (!entry || entry->isList)
        return std::nullopt;
    if (entry->raw.startsWith(u'@') && !entry->raw.startsWith(u"@@"_s) && !entry->raw.startsWith(u"@String("_s))
        return std::nullopt;
    return ini.string(key);
}

// The inputs' values the file holds, for the inputs the builders describe.
QHash<QString, QString> inputs(const IniFile &ini)
{
    QHash<QString, QString> values;
    for (const BuilderDescription &builder : WindowBuilderDescriptions()) {
        for (const InputDescription &input : builder.inputs) {
            const QString key = builder.name + u'/' + input.option;
            if (const std::optional<QString> value = text(ini, kInputsGroup + key))
                values.insert(key, *value);
        }
    }
    return values;
}

// The tabs whose "追加" the file says is on.
QStringList appendingPages(const IniFile &ini)
{
    QStringList tabs;
    for (const QString &tab : ini.childKeys(kAppendGroup)) {
        if (ini.boolean(kAppendGroup + u'/' + tab))
            tabs.append(tab);
    }
    return tabs;
}

void put(IniFile &ini, const SavedPreferences &preferences, const QHash<QString, QString> &inputs)
{
    ini.clear();
    if (preferences.position)
        ini.setPoint(kPositionKey, *preferences.position);
    ini.setString(kPageKey, QString::number(preferences.page));
    ini.setBoolean(kQuietCopiesKey, preferences.quietCopies);
    if (preferences.siteCharset == HeaderBytes::Utf8)
        ini.setString(kSiteCharsetKey, u"utf-8"_s);
    if (!preferences.siteRoot.isEmpty())
        ini.setString(kSiteRootKey, preferences.siteRoot);
    for (auto value = inputs.cbegin(); value != inputs.cend(); ++value)
        ini.setString(kInputsGroup + value.key(), value.value());
    for (const QString &tab : preferences.appendingPages)
        ini.setBoolean(kAppendGroup + u'/' + tab, true);
}

} // namespace

QString PreferencesPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'
        + QCoreApplication::organizationName() + u'/' + QCoreApplication::applicationName() + u".conf"_s;
}

SavedPreferences ReadPreferences(const QString &path, QString *problem)
{
    SavedPreferences preferences;
    QString why;
    const IniFile ini = ReadIniFile(path, kPreferencesLimits, &why);
    if (problem)
        *problem = why;
    if (!why.isEmpty())
        return preferences;
    preferences.position = position(ini);
    bool isNumber = false;
    const int page = ini.string(kPageKey).value_or(QString()).toInt(&isNumber);
    preferences.page = isNumber && page >= 0 ? page : 0;
    preferences.quietCopies = ini.boolean(kQuietCopiesKey);
    preferences.siteCharset = ini.string(kSiteCharsetKey) == u"utf-8"_s ? HeaderBytes::Utf8 : HeaderBytes::Gbk;
    preferences.siteRoot = ini.string(kSiteRootKey).value_or(QString());
    preferences.inputs = inputs(ini);
    preferences.appendingPages = appendingPages(ini);
    return preferences;
}

QString WritePreferences(const QString &path, const SavedPreferences &preferences, QString *setAside)
{
    const IniUpdate update = UpdateIniFile(path, kPreferencesLimits, UnreadableFile::SetAside, [&preferences](IniFile &ini) {
        // The inputs that fit: an input too long for a line is left out, and while the file would
        // be too large, the longest input left.
        QHash<QString, QString> kept = preferences.inputs;
        for (;;) {
            put(ini, preferences, kept);
            QString problem;
            if (!ini.serialize(kPreferencesLimits, &problem).isEmpty() || kept.isEmpty())
                return QString();
            const auto longest = std::max_element(kept.cbegin(), kept.cend(), [](const QString &a, const QString &b) {
                return a.size() < b.size();
            });
            qWarning("Vellumark does not remember the input %s: %s", qUtf8Printable(longest.key()), qUtf8Printable(problem));
            kept.erase(longest);
        }
    });
    if (setAside)
        *setAside = update.setAside;
    return update.problem;
}
