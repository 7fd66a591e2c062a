#include "app/PreferencesFile.h"

#include "core/BuilderDescriptions.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

const QString kPositionKey = u"window/position"_s;
const QString kPageKey = u"window/page"_s;
const QString kQuietCopiesKey = u"copy/quiet"_s;
const QString kSiteCharsetKey = u"site/charset"_s; // "gbk" or "utf-8"
const QString kInputsGroup = u"inputs/"_s;
const QString kAppendGroup = u"append"_s;

// The program's own file is a few hundred bytes, some 100 KiB with every input box full (a box
// takes 1,024 characters, up to 3 bytes each); anything far larger is not its own.
constexpr qint64 kLargestFile = 256 * 1024;
// Window coordinates beyond these are on no screen (X11 keeps them in 16 bits).
constexpr int kFarthestCoordinate = 32767;

// Whether QSettings may open the path: nothing there yet, or a plain file of a plausible size
// (a named pipe would block the program, a device could be endless).
bool readable(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    return info.isFile() && info.size() <= kLargestFile;
}

std::optional<QPoint> position(const QSettings &settings)
{
    const QVariant value = settings.value(kPositionKey);
    if (value.typeId() != QMetaType::QPoint)
        return std::nullopt;
    const QPoint point = value.toPoint();
    const auto far = [](int coordinate) { return coordinate > kFarthestCoordinate || coordinate < -kFarthestCoordinate; };
    if (far(point.x()) || far(point.y()))
        return std::nullopt;
    return point;
}

// The inputs' values the file holds, for the inputs the builders describe.
QHash<QString, QString> inputs(const QSettings &settings)
{
    QHash<QString, QString> values;
    for (const BuilderDescription &builder : WindowBuilderDescriptions()) {
        for (const InputDescription &input : builder.inputs) {
            const QString key = builder.name + u'/' + input.option;
            const QVariant value = settings.value(kInputsGroup + key);
            if (value.typeId() == QMetaType::QString)
                values.insert(key, value.toString());
        }
    }
    return values;
}

// The tabs whose "追加" the file says is on.
QStringList appendingPages(QSettings &settings)
{
    QStringList tabs;
    settings.beginGroup(kAppendGroup);
    for (const QString &tab : settings.childKeys()) {
        if (settings.value(tab).toBool())
            tabs.append(tab);
    }
    settings.endGroup();
    return tabs;
}

} // namespace

QString PreferencesPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'
        + QCoreApplication::organizationName() + u'/' + QCoreApplication::applicationName() + u".conf"_s;
}

SavedPreferences ReadPreferences(const QString &path)
{
    SavedPreferences preferences;
    if (!readable(path))
        return preferences;
    QSettings settings(path, QSettings::IniFormat);
    preferences.position = position(settings);
    bool isNumber = false;
    const int page = settings.value(kPageKey).toInt(&isNumber);
    preferences.page = isNumber && page >= 0 ? page : 0;
    preferences.quietCopies = settings.value(kQuietCopiesKey).toBool();
    preferences.siteCharset = settings.value(kSiteCharsetKey).toString() == u"utf-8" ? HeaderBytes::Utf8 : HeaderBytes::Gbk;
    preferences.inputs = inputs(settings);
    preferences.appendingPages = appendingPages(settings);
    return preferences;
}

bool WritePreferences(const QString &path, const SavedPreferences &preferences)
{
    // A new file every time: what the old one held, a file QSettings could not parse (which it
    // would refuse to write over) or one that is not a plain file, is never read here.
    if (QFileInfo(path).isSymLink() || QFileInfo::exists(path)) {
        if (!QFile::remove(path))
            return false;
    }
    QSettings settings(path, QSettings::IniFormat);
    if (preferences.position)
        settings.setValue(kPositionKey, *preferences.position);
    settings.setValue(kPageKey, preferences.page);
    settings.setValue(kQuietCopiesKey, preferences.quietCopies);
    if (preferences.siteCharset == HeaderBytes::Utf8)
        settings.setValue(kSiteCharsetKey, u"utf-8"_s);
    for (auto value = preferences.inputs.cbegin(); value != preferences.inputs.cend(); ++value)
        settings.setValue(kInputsGroup + value.key(), value.value());
    for (const QString &tab : preferences.appendingPages)
        settings.setValue(kAppendGroup + u'/' + tab, true);
    settings.sync();
    return settings.status() == QSettings::NoError;
}
