// Settings files in temporary folders: the nearest one wins, each key read as written, and
// what cannot be used named.
#include "core/CheckSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qUtf8Printable(path));
}

} // namespace

class CheckSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void nearestFileWins()
    {
        QTemporaryDir dir;
        const QString top = dir.filePath(u".vellumark.ini"_s);
        const QString inner = dir.filePath(u"site/templets/.vellumark.ini"_s);
        write(top, "[site]\ncharset=gbk\n");
        write(inner, "[site]\ncharset=utf-8\n");
        QDir(dir.path()).mkpath(u"site/templets/default/sub"_s);
        QCOMPARE(FindSettingsFile(dir.filePath(u"site/templets/default/sub"_s)), inner);
        QCOMPARE(FindSettingsFile(dir.filePath(u"site/templets"_s)), inner);
        QCOMPARE(FindSettingsFile(dir.filePath(u"site"_s)), top);
        QCOMPARE(SettingsForFolder(dir.filePath(u"site"_s)).charset, u"gbk"_s);
        QCOMPARE(SettingsForFolder(dir.filePath(u"site/templets/default"_s)).charset, u"utf-8"_s);
        // Relative to the current folder.
        const QString current = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.filePath(u"site/templets/default"_s)));
        const QString found = FindSettingsFile(QString());
        QDir::setCurrent(current);
        QCOMPARE(found, inner);
    }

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
        QTest::newRow("none") << QByteArray("[site]\ncharset=utf8\n") << QStringList();
        QTest::newRow("charset") << QByteArray("[site]\ncharset=big5\n")
                                 << QStringList{u"[site] charset \"big5\" is neither utf-8 nor gbk"_s};
        QTest::newRow("rule mistyped") << QByteArray("[rules]\nunknown-functoin=off\n")
                                       << QStringList{u"[rules] has no rule \"unknown-functoin\"; did you mean \"unknown-function\"?"_s};
        QTest::newRow("rule unknown") << QByteArray("[rules]\ncolour=off\n") << QStringList{u"[rules] has no rule \"colour\""_s};
        QTest::newRow("level") << QByteArray("[rules]\nmissing-slash=quiet\n")
                               << QStringList{u"[rules] missing-slash=quiet: the level is off, note, warning or error"_s};
    }

    void problems()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, problems);
        QTemporaryDir dir;
        write(dir.filePath(u".vellumark.ini"_s), ini);
        const CheckSettings settings = SettingsForFolder(dir.path());
        QCOMPARE(settings.problems, problems);
        QVERIFY(settings.rules.isEmpty());
    }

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

QTEST_APPLESS_MAIN(CheckSettingsTest)
#include "tst_checksettings.moc"
