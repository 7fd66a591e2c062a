// The preferences file, whatever it holds (a file edited by hand, a broken disk, another program's
// settings): read, it gives values in their ranges or the defaults; written back and read again,
// it gives the same values, and the file then holds the program's own keys alone.
#include "app/PreferencesFile.h"
#include "core/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_preferences: %s\n", what);
    std::abort();
}

bool same(const SavedPreferences &a, const SavedPreferences &b)
{
    return a.position == b.position && a.page == b.page && a.quietCopies == b.quietCopies;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QTemporaryDir folder;
    const QString path = folder.path() + u"/Vellumark.conf"_s;
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail("cannot write the input file");
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const SavedPreferences read = ReadPreferences(path);
    if (read.page < 0)
        fail("a negative page");
    if (read.position && (read.position->x() > 32767 || read.position->x() < -32767 || read.position->y() > 32767
                          || read.position->y() < -32767))
        fail("a position beyond any screen");
    if (!WritePreferences(path, read).isEmpty())
        fail("the preferences could not be written back");
    if (!same(ReadPreferences(path), read))
        fail("the values written back read differently");
    QString problem;
    const IniFile written = ReadIniFile(path, IniLimits{.largestFile = kLargestPreferencesFile}, &problem);
    for (const IniFile::Entry &entry : written.entries()) {
        const bool own = entry.key == u"window/position" || entry.key == u"window/page" || entry.key == u"copy/quiet"
            || entry.key == u"site/charset" || entry.key.startsWith(u"inputs/"_s) || entry.key.startsWith(u"append/"_s);
        if (!own)
            fail("keys other than the program's own were kept");
    }
    QFile::remove(path);
    QFile::remove(path + u".broken"_s);
    return 0;
}
