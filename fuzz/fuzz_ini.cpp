// The INI files the program reads, whatever they hold (a file edited by hand, a broken disk,
// another program's file, one made to crash QSettings): read, each gives values without a crash
// in bounded time; written back and read again, it gives the same values. Four readers: the INI
// file itself, a site's settings, the user's tags and the window's preferences.
#include "app/PreferencesFile.h"
#include "core/CheckSettings.h"
#include "core/IniFile.h"
#include "core/UserTags.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_ini: %s\n", what);
    std::abort();
}

bool sameEntries(const IniFile &a, const IniFile &b)
{
    if (a.entries().size() != b.entries().size())
        return false;
    for (const IniFile::Entry &entry : a.entries()) {
        const IniFile::Entry *other = b.entry(entry.key);
        if (!other || other->isList != entry.isList || other->raw != entry.raw || other->rawList != entry.rawList)
            return false;
    }
    return true;
}

bool sameSettings(const CheckSettings &a, const CheckSettings &b)
{
    if (a.charset != b.charset || a.dedeVersion != b.dedeVersion || a.functions != b.functions || a.tags != b.tags
        || a.flags != b.flags || a.rules.size() != b.rules.size())
        return false;
    for (auto rule = a.rules.cbegin(); rule != a.rules.cend(); ++rule) {
        const auto other = b.rules.constFind(rule.key());
        if (other == b.rules.cend() || other->off != rule->off || other->severity != rule->severity)
            return false;
    }
    return true;
}

bool samePreferences(const SavedPreferences &a, const SavedPreferences &b)
{
    QStringList pagesA = a.appendingPages;
    QStringList pagesB = b.appendingPages;
    pagesA.sort();
    pagesB.sort();
    return a.position == b.position && a.page == b.page && a.quietCopies == b.quietCopies
        && a.siteCharset == b.siteCharset && a.inputs == b.inputs && pagesA == pagesB;
}

void writeFile(const QString &path, QByteArrayView bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes.data(), bytes.size()) != bytes.size())
        fail("cannot write the input file");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // The INI file: what is read is written, and read back the same.
    const IniLimits limits;
    const IniFile ini = IniFile::parse(bytes, limits);
    QString problem;
    if (ini.ok()) {
        const QByteArray written = ini.serialize(limits, &problem);
        if (!problem.isEmpty())
            fail("a file read could not be written");
        const IniFile again = IniFile::parse(written, limits);
        if (!again.ok() || !again.lineProblems().isEmpty())
            fail("a file written does not read cleanly");
        if (!sameEntries(ini, again))
            fail("the keys written back read differently");
        QString twice;
        if (again.serialize(limits, &twice) != written)
            fail("writing twice gives other bytes");
    }

    // A site's settings: the same from the file as from the file written again.
    const CheckSettings settings = CheckSettingsFromBytes(bytes, u"/site/.vellumark.ini"_s);
    if (ini.ok() && !sameSettings(settings, CheckSettingsFromBytes(ini.serialize(limits, &problem), u"/site/.vellumark.ini"_s)))
        fail("the settings written back read differently");

    // The user's tags: written and read back, the same tags.
    const UserTagList tags = UserTagsFromBytes(bytes);
    if (tags.problem.isEmpty()) {
        const QByteArray written = UserTagsFileBytes(tags.tags, &problem);
        if (!problem.isEmpty())
            fail("tags read could not be written");
        const UserTagList again = UserTagsFromBytes(written);
        if (!again.problem.isEmpty() || again.tags != tags.tags)
            fail("the tags written back read differently");
    }

    // The window's preferences, through the file as the window reads and writes it.
    static const QTemporaryDir folder;
    const QString path = folder.path() + u"/Vellumark.conf"_s;
    writeFile(path, bytes);
    QString unread;
    const SavedPreferences read = ReadPreferences(path, &unread);
    if (read.page < 0)
        fail("a negative page");
    if (read.position && (read.position->x() > 32767 || read.position->x() < -32767 || read.position->y() > 32767
                          || read.position->y() < -32767))
        fail("a position beyond any screen");
    if (!WritePreferences(path, read).isEmpty())
        fail("the preferences could not be written back");
    QString again;
    if (!samePreferences(ReadPreferences(path, &again), read) || !again.isEmpty())
        fail("the preferences written back read differently");
    QFile::remove(path);
    if (!unread.isEmpty())
        QFile::remove(path + u".broken"_s);
    return 0;
}
