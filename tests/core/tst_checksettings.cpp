// Settings files in temporary folders: the nearest trusted one wins, each key read as written,
// what cannot be used named, and a file read again only when it changed. The temporary folders
// must lie in no folder every user may write to (ctest points TMPDIR at one of the build's).
#include "core/CheckSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Makes any missing parent folders first, so nested paths such as site/templets/.vellumark.ini can
// be written in one call. A failed open or a short write stops the whole run with qFatal rather
// than failing one test, because every later check would read a file that was never written.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qUtf8Printable(path));
}

#ifdef Q_OS_LINUX
// Gives the file the modification time it had, in nanoseconds.
void setModified(const QString &path, const timespec &when)
{
    // utimensat takes the access time first and then the modification time, and both are set to
    // the same value here. Flags 0 follows a symbolic link at the path.
    const timespec times[2] = {when, when};
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0)
        qFatal("cannot set the time of %s", qUtf8Printable(path));
}

// Returns st_mtim, the modification time to the nanosecond, so that readAgainWhenChanged can put
// back exactly the time a file had before it was rewritten.
timespec modified(const QString &path)
{
    // Zero-initialised, so no field is left undefined if stat fills only some of them.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        qFatal("cannot stat %s", qUtf8Printable(path));
    return status.st_mtim;
}
#endif

} // namespace

// Each private slot is one Qt Test function, and a slot named X_data supplies the rows that X
// fetches with QFETCH. Every test works in its own QTemporaryDir, which is removed when the slot
// returns.
class CheckSettingsTest : public QObject {
    Q_OBJECT

private slots:
    // Puts one settings file at the top (gbk) and one in site/templets (utf-8), then asks from
    // folders at, below and above the inner one. The folder asked from is searched first and the
    // search then climbs, so the first file met going up is the one used.
    void nearestFileWins()
    {
        QTemporaryDir dir;
        const QString top = dir.filePath(u".vellumark.ini"_s);
        const QString inner = dir.filePath(u"site/templets/.vellumark.ini"_s);
        write(top, "[site]\ncharset=gbk\n");
        write(inner, "[site]\ncharset=utf-8\n");
        QDir(dir.path()).mkpath(u"site/templets/default/sub"_s);
        // Neither sub nor default has a file, so the search climbs two levels and stops at the
        // inner file before it can reach the top one.
        QCOMPARE(FindSettingsFile(dir.filePath(u"site/templets/default/sub"_s)), inner);
        QCOMPARE(FindSettingsFile(dir.filePath(u"site/templets"_s)), inner);
        QCOMPARE(FindSettingsFile(dir.filePath(u"site"_s)), top);
        QCOMPARE(SettingsForFolder(dir.filePath(u"site"_s)).charset, u"gbk"_s);
        // The charset is lowercased and, for a folder below templets, comes from the inner file,
        // which agrees with what FindSettingsFile returns for the same folder.
        QCOMPARE(SettingsForFolder(dir.filePath(u"site/templets/default"_s)).charset, u"utf-8"_s);
        // Relative to the current folder.
        const QString current = QDir::currentPath();
        // An empty folder stands for the current folder. The old current folder is put back before
        // the comparison, because a failed QCOMPARE returns from the slot and would otherwise
        // leave the process inside a folder that is about to be removed.
        QVERIFY(QDir::setCurrent(dir.filePath(u"site/templets/default"_s)));
        const QString found = FindSettingsFile(QString());
        QDir::setCurrent(current);
        QCOMPARE(found, inner);
    }

    // With a cache passed in, the second lookup for the same folder returns the first reading
    // although the file now says utf-8. Without a cache the file is read again: "charset=utf-8" is
    // two bytes longer than "charset=gbk", so the size on disk has changed.
    void cacheKeepsWhatWasRead()
    {
        QTemporaryDir dir;
        write(dir.filePath(u".vellumark.ini"_s), "[site]\ncharset=gbk\n");
        QHash<QString, CheckSettings> cache;
        QCOMPARE(SettingsForFolder(dir.path(), &cache).charset, u"gbk"_s);
        write(dir.filePath(u".vellumark.ini"_s), "[site]\ncharset=utf-8\n");
        QCOMPARE(SettingsForFolder(dir.path(), &cache).charset, u"gbk"_s);
        QCOMPARE(SettingsForFolder(dir.path()).charset, u"utf-8"_s);
    }

    // Another user's file, or one in a folder every user may write to, is passed over with a
    // note; the search goes on above it.
    void trust_data()
    {
        // how picks the setup below, charset is the value expected to win, and note is the
        // expected note with %1 for the inner file and, when present, %2 for the folder that every
        // user may write to.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("note");
        QTest::newRow("the user's own") << u"own"_s << u"utf-8"_s << QString();
        QTest::newRow("another user's") << u"chown"_s << u"gbk"_s << u"%1 is ignored: it is owned by another user (uid 65534)"_s;
        QTest::newRow("a folder every user may write to")
            << u"world"_s << u"gbk"_s << u"%1 is ignored: it lies in %2, a folder every user may write to"_s;
        QTest::newRow("the same with the sticky bit")
            << u"sticky"_s << u"gbk"_s << u"%1 is ignored: it lies in %2, a folder every user may write to"_s;
        QTest::newRow("below such a folder")
            << u"world above"_s << u"gbk"_s << u"%1 is ignored: it lies in %2, a folder every user may write to"_s;
        QTest::newRow("a link to a file in such a folder")
            << u"link"_s << u"gbk"_s << u"%1 is ignored: it lies in %2, a folder every user may write to"_s;
        // 02775 gives group write and setgid but no write for others, so the inner file is still
        // used and no note is made.
        QTest::newRow("a folder the group may write to") << u"group"_s << u"utf-8"_s << QString();
    }

    void trust()
    {
#ifndef Q_OS_UNIX
        QSKIP("every file is trusted on Windows");
#else
        QFETCH(QString, how);
        QFETCH(QString, charset);
        QFETCH(QString, note);
        // chown to a uid other than one's own needs root, so this row is skipped for other users.
        // The other rows still run.
        if (::geteuid() != 0 && how == u"chown")
            QSKIP("only root can give a file to another user");
        QTemporaryDir dir;
        // The top file says gbk and the inner file says utf-8, so the charset that results shows
        // whether the inner file was used or passed over.
        write(dir.filePath(u".vellumark.ini"_s), "[site]\ncharset=gbk\n");
        const QString shared = dir.filePath(u"shared"_s);
        const QString site = shared + u"/site"_s;
        QVERIFY(QDir().mkpath(site));
        const QString inner = site + u"/.vellumark.ini"_s;
        // open is the folder that every user may write to for the rows where that folder is not
        // site itself: shared for "world above", and the link target's folder for "link".
        QString open = shared;
        if (how == u"link") {
            const QString elsewhere = dir.filePath(u"drop"_s);
            QVERIFY(QDir().mkpath(elsewhere));
            // The link sits in site, which stays private, while its target lies in the 0777 folder
            // drop. The note therefore has to come from the folder of the file the link resolves
            // to.
            QVERIFY(::chmod(QFile::encodeName(elsewhere).constData(), 0777) == 0);
            write(elsewhere + u"/settings.ini"_s, "[site]\ncharset=utf-8\n");
            QVERIFY(QFile::link(elsewhere + u"/settings.ini"_s, inner));
            open = elsewhere;
        } else {
            write(inner, "[site]\ncharset=utf-8\n");
        }
        if (how == u"chown")
            QVERIFY(::chown(QFile::encodeName(inner).constData(), 65534, 65534) == 0);
        if (how == u"world")
            QVERIFY(::chmod(QFile::encodeName(site).constData(), 0777) == 0);
        if (how == u"sticky")
            QVERIFY(::chmod(QFile::encodeName(site).constData(), 01777) == 0);
        if (how == u"world above")
            QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0777) == 0);
        if (how == u"group")
            QVERIFY(::chmod(QFile::encodeName(site).constData(), 02775) == 0);
        // For world and sticky the open folder is site itself. For the rest it is open. For own,
        // chown and group this value is unused, because their note has no %2.
        const QString where = how == u"world" || how == u"sticky" ? site : open;
        const CheckSettings settings = SettingsForFolder(site);
        QCOMPARE(settings.charset, charset);
        // Trusted rows expect no notes. Passed-over rows expect exactly one note, filled with the
        // inner path and the open folder when it has %2, or with the inner path alone.
        QCOMPARE(settings.notes, note.isEmpty() ? QStringList() : QStringList{note.contains(u"%2"_s) ? note.arg(inner, where) : note.arg(inner)});
        // settings.file names the file whose values were used: the inner file when it is trusted,
        // otherwise the top file found above it.
        QCOMPARE(settings.file, note.isEmpty() ? inner : dir.filePath(u".vellumark.ini"_s));
        // With nothing trusted above, no settings, and the note.
        QVERIFY(QFile::remove(dir.filePath(u".vellumark.ini"_s)));
        const CheckSettings none = SettingsForFolder(site);
        QCOMPARE(none.notes, settings.notes);
#endif
    }

    // A file is read again only when it changed on disk; one changed is read again.
    void readAgainWhenChanged()
    {
#ifndef Q_OS_LINUX
        // QSKIP returns from the slot, so nothing below runs on other systems.
        QSKIP("the test sets modification times in nanoseconds");
#else
        QTemporaryDir dir;
        const QString path = dir.filePath(u".vellumark.ini"_s);
        write(path, "[site]\nversion=5.7\n");
        // The version key of [site] is read into dedeVersion.
        QCOMPARE(SettingsForFolder(dir.path()).dedeVersion, u"5.7"_s);
        // The same size and time: taken for the same file, not read again.
        const timespec before = modified(path);
        // "5.8" is as long as "5.7", so the file keeps its size. With the old time put back, size
        // and time both match, and the earlier reading is returned although no cache was passed
        // in.
        write(path, "[site]\nversion=5.8\n");
        setModified(path, before);
        QCOMPARE(SettingsForFolder(dir.path()).dedeVersion, u"5.7"_s);
        // Another time: read again.
        setModified(path, {before.tv_sec + 1, before.tv_nsec});
        QCOMPARE(SettingsForFolder(dir.path()).dedeVersion, u"5.8"_s);
        // Another size: read again.
        write(path, "[site]\nversion=5.10\n");
        setModified(path, {before.tv_sec + 1, before.tv_nsec});
        QCOMPARE(SettingsForFolder(dir.path()).dedeVersion, u"5.10"_s);
        // Removed: seen at once.
        QDir(dir.path()).mkpath(u"sub"_s);
        write(dir.filePath(u"sub/.vellumark.ini"_s), "[site]\nversion=6\n");
        QCOMPARE(SettingsForFolder(dir.filePath(u"sub"_s)).dedeVersion, u"6"_s);
        // Once sub's file is removed, the search climbs to the parent and gets 5.10. The removed
        // file's earlier reading "6" is not returned.
        QVERIFY(QFile::remove(dir.filePath(u"sub/.vellumark.ini"_s)));
        QCOMPARE(SettingsForFolder(dir.filePath(u"sub"_s)).dedeVersion, u"5.10"_s);
#endif
    }

    // A value QSettings' decoder recursed into until the stack ran out is text like any other.
    void nestedVariantIsText()
    {
        // Builds 30,000 nested levels inside @Variant(...). The expected value length is 9 for
        // "@Variant(", 8 per level once the escapes are read, and 1 for ")": 9 + 240,000 + 1 =
        // 240,010 characters.
        QByteArray value = "@Variant(";
        for (int level = 0; level < 30'000; ++level)
            value += "\\0\\0\\0\\t\\0\\0\\0\\x1";
        value += ")";
        QVERIFY(value.size() > 240'000);
        QTemporaryDir dir;
        write(dir.filePath(u".vellumark.ini"_s), "[site]\ncharset=gbk\nversion=" + value + "\n");
        const CheckSettings settings = SettingsForFolder(dir.path());
        // No problem is reported, and charset from the same section is still read, so the long
        // value does not end the reading of the file.
        QCOMPARE(settings.problems, QStringList());
        QCOMPARE(settings.charset, u"gbk"_s);
        QVERIFY(settings.dedeVersion.startsWith(u"@Variant(\0\0\0\t\0\0\0\x01\0"_s));
        QCOMPARE(settings.dedeVersion.size(), 9 + 30'000 * 8 + 1);
    }

    // ReadCheckSettings reads the given path directly, with no search. Case is folded for charset,
    // function names and rule levels ("GBK", "My_Cut", "Warning"). Functions are split at ", ",
    // tags at spaces and flags at commas, and the ";" line is skipped.
    void everyKey()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u".vellumark.ini"_s);
        write(path, "; the site's settings\n"
                    "[site]\ncharset=GBK\nversion=5.7 SP2\n"
                    "[names]\nfunctions=My_Cut, my_date\ntags=mytag othertag\nflags=x,y\n"
                    "[rules]\nunknown-function=off\nheader-too-long=Warning\nbyte-length=error\n");
        const CheckSettings settings = ReadCheckSettings(path);
        QCOMPARE(settings.file, path);
        QCOMPARE(settings.problems, QStringList());
        QCOMPARE(settings.charset, u"gbk"_s);
        QCOMPARE(settings.dedeVersion, u"5.7 SP2"_s);
        QCOMPARE(settings.functions, (QSet<QString>{u"my_cut"_s, u"my_date"_s}));
        QCOMPARE(settings.tags, (QSet<QString>{u"mytag"_s, u"othertag"_s}));
        QCOMPARE(settings.flags, (QSet<QString>{u"x"_s, u"y"_s}));
        // A rule set to off is still an entry, so all three rules are counted.
        QCOMPARE(settings.rules.size(), 3);
        QVERIFY(settings.rules[u"unknown-function"_s].off);
        QVERIFY(!settings.rules[u"header-too-long"_s].off);
        QCOMPARE(settings.rules[u"header-too-long"_s].severity, Severity::Warning);
        QCOMPARE(settings.rules[u"byte-length"_s].severity, Severity::Error);
    }

    void problems_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("problems");
        // "utf8" without the hyphen is taken as utf-8 and gives no problem.
        QTest::newRow("none") << QByteArray("[site]\ncharset=utf8\n") << QStringList();
        QTest::newRow("charset") << QByteArray("[site]\ncharset=big5\n")
                                 << QStringList{u"[site] charset \"big5\" is neither utf-8 nor gbk"_s};
        // A near miss of a known rule gets a "did you mean" hint. "colour" in the next row is too
        // far from any rule to get one.
        QTest::newRow("rule mistyped") << QByteArray("[rules]\nunknown-functoin=off\n")
                                       << QStringList{u"[rules] has no rule \"unknown-functoin\"; did you mean \"unknown-function\"?"_s};
        QTest::newRow("rule unknown") << QByteArray("[rules]\ncolour=off\n") << QStringList{u"[rules] has no rule \"colour\""_s};
        QTest::newRow("level") << QByteArray("[rules]\nmissing-slash=quiet\n")
                               << QStringList{u"[rules] missing-slash=quiet: the level is off, note, warning or error"_s};
        // The 19 bytes of "[site]\ncharset=gbk\n" followed by kLargestSettingsFile semicolons make
        // the file larger than that limit. The only problem reported is the size.
        QTest::newRow("too large") << QByteArray("[site]\ncharset=gbk\n" + QByteArray(kLargestSettingsFile, ';'))
                                   << QStringList{u"is larger than 1048576 bytes"_s};
        QTest::newRow("no key") << QByteArray("[site]\ncharset gbk\n")
                                << QStringList{u"line 2 is neither a key (no \"=\") nor a section"_s};
    }

    void problems()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, problems);
        QTemporaryDir dir;
        write(dir.filePath(u".vellumark.ini"_s), ini);
        const CheckSettings settings = SettingsForFolder(dir.path());
        QCOMPARE(settings.problems, problems);
        // None of these files leaves a rule, including the row whose level is refused.
        QVERIFY(settings.rules.isEmpty());
    }

    // An empty settings file stands in for having no file, and each field is expected empty.
    void noFileMeansDefaults()
    {
        QTemporaryDir dir;
        // A folder with no settings file at or above it cannot be made in a temporary folder
        // that may sit below one; the defaults are what an empty settings file gives.
        write(dir.filePath(u".vellumark.ini"_s), "");
        const CheckSettings settings = SettingsForFolder(dir.path());
        QVERIFY(settings.charset.isEmpty());
        QVERIFY(settings.rules.isEmpty());
        QVERIFY(settings.problems.isEmpty());
    }
};

// QTEST_APPLESS_MAIN runs the slots without creating an application object, which none of these
// tests need.
QTEST_APPLESS_MAIN(CheckSettingsTest)
#include "tst_checksettings.moc"
