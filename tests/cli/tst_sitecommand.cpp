// "vellumark site" and "vellumark check" with a site: a site folder and its SQLite database made
// by the test (tests/support/SiteFixture.h), read by the commands as a user runs them.
#include "support/CommandRun.h"
#include "cli/CommandLine.h"
#include "support/SiteFixture.h"

#include <QDir>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace Qt::StringLiterals;
using namespace sitefixture;

namespace {


// A template that uses the site's own tag and function, a missing column, a model's fields
// (one misspelt), a column used where a list is meant, and the site's head.htm.
const QByteArray kTemplate = "{dede:include filename='head.htm'/}\n"
                             "{dede:mytypes/}\n"
                             "{dede:arclist typeid='99' row='5'}[field:title function='MyCut(@me)'/]{/dede:arclist}\n"
                             "{dede:arclist typeid='1,4' channelid='1' addfields='author,auther'}[field:author/]{/dede:arclist}\n"
                             "{dede:arclist channelid='7'}[field:title/]{/dede:arclist}\n"
                             "{dede:global.cfg_shop_phone/}{dede:channel typeid='3'}[field:typename/]{/dede:channel}\n";

// What check finds in it with the site known; the file's name in front of each line.
const QString kWithSite =
    u"3:23: warning: {dede:arclist} 的 typeid 指的栏目 99 在网站里没有，这部分查不到东西；最近的栏目：产品展示 (5)、友情链接 (4)、内部通知 (3) [unknown-column]\n"
    u"4:23: note: {dede:arclist} 的 typeid 指的 新闻中心（1） 是封面栏目，自己没有文章；逗号列表不带子栏目，加 getall='1' 才带上 [cover-column]\n"
    u"4:25: note: {dede:arclist} 的 typeid 指的 友情链接（4） 是外部链接栏目，没有文章 [cover-column]\n"
    u"4:60: warning: {dede:arclist} 的 addfields 里的 auther 不是模型 article（1）的字段，SQL 出错时整个标签什么也不显示；这个模型的字段：body、author [field-not-in-model]\n"
    u"5:26: warning: {dede:arclist} 的 channelid 指的内容模型 7 在网站里没有；网站的模型：1 article、2 image [unknown-model]\n"
    u"6:52: note: {dede:channel} 的 typeid 指的 内部通知（3） 是隐藏栏目：{dede:channel} 和导航不列出它，arclist 照样列出它的文章 [hidden-column]\n"_s;

// Puts "name:" in front of each line of check's findings, as check writes them; empty lines, such
// as after the final newline, are skipped, and each line gets its newline back.
QString prefixed(const QString &name, const QString &lines)
{
    QString text;
    for (QStringView line : QStringView(lines).tokenize(u'\n', Qt::SkipEmptyParts))
        text += name + u':' + line.toString() + u'\n';
    return text;
}

} // namespace

// Runs the "site" and "check" commands on sites built in temporary folders and compares stdout,
// stderr and the exit code.
class SiteCommandTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test: clears the environment variables read when reaching a database, so
    // the shell that runs the tests can't change the results.
    void init()
    {
        qunsetenv("MYSQL_UNIX_PORT");
        qunsetenv("VELLUMARK_DB_PASSWORD");
    }

    // A site with the Small rows: five columns and two models from the database, three tags and
    // three functions from the site folder.
    void summary()
    {
        QTemporaryDir dir;
        MakeSiteFolder(dir.path(), SqliteCommon("dedecms"));
        MakeSqliteDatabase(dir.filePath(u"data/dedecms.db"_s), Rows::Small);
        // The commands print canonical paths, and the temporary folder's path may go through a
        // symlink, so the expected text uses the canonical form.
        const QString root = QDir(dir.path()).canonicalPath();
        // Given the template folder, the command finds the site root above it.
        const Run result = run({u"site"_s, dir.filePath(u"templets/default"_s)});
        QCOMPARE(result.err, QString());
        QCOMPARE(result.out, u"site: %1\ncharset: utf-8\ntemplates: %1/templets/default\n"
                             u"database: sqlite %1/data/dedecms.db: read\ncolumns: 5\nmodels: 2\ntags: 3\nfunctions: 3\n"_s.arg(root));
        QCOMPARE(result.exitCode, 0);

        // In JSON the keys come out in alphabetical order; "problem" is null because the database
        // was read.
        const Run json = run({u"site"_s, u"--format"_s, u"json"_s, u"--site"_s, root});
        QCOMPARE(json.out, u"{\n"
                           u"    \"charset\": \"utf-8\",\n"
                           u"    \"columns\": 5,\n"
                           u"    \"database\": {\n"
                           u"        \"address\": \"sqlite %1/data/dedecms.db\",\n"
                           u"        \"problem\": null,\n"
                           u"        \"reached\": true,\n"
                           u"        \"read\": true\n"
                           u"    },\n"
                           u"    \"functions\": 3,\n"
                           u"    \"models\": 2,\n"
                           u"    \"notes\": [\n"
                           u"    ],\n"
                           u"    \"root\": \"%1\",\n"
                           u"    \"tags\": 3,\n"
                           u"    \"templateFolder\": \"%1/templets/default\"\n"
                           u"}\n"_s.arg(root));
        QCOMPARE(json.exitCode, 0);
    }

    // The database missing or broken: the folder's facts all the same, and why.
    void summaryWithoutTheDatabase()
    {
        QTemporaryDir dir;
        MakeSiteFolder(dir.path(), SqliteCommon("dedecms"));
        // No database is made, so the SQLite file the site names is missing.
        const QString root = QDir(dir.path()).canonicalPath();
        const Run result = run({u"site"_s, root});
        // Columns and models come from the database and show as "-"; tags and functions come from
        // the folder and are still counted; the exit code stays 0.
        QCOMPARE(result.out, u"site: %1\ncharset: utf-8\ntemplates: %1/templets/default\n"
                             u"database: sqlite %1/data/dedecms.db: not reached: the SQLite database %1/data/dedecms.db is missing\n"
                             u"columns: -\nmodels: -\ntags: 3\nfunctions: 3\n"_s.arg(root));
        QCOMPARE(result.exitCode, 0);
        // Listing the columns needs the database: nothing on stdout, the reason on stderr and exit
        // code 1.
        const Run columns = run({u"site"_s, u"columns"_s, root});
        QCOMPARE(columns.out, QString());
        QCOMPARE(columns.err, u"vellumark site: the columns are in the database: not reached: the SQLite database "
                              u"%1/data/dedecms.db is missing\n"_s.arg(root));
        QCOMPARE(columns.exitCode, 1);
    }

    void columns()
    {
        QTemporaryDir dir;
        MakeSiteFolder(dir.path(), SqliteCommon("dedecms"));
        // The Cycle rows add columns 7 to 10 whose reid values form a loop.
        MakeSqliteDatabase(dir.filePath(u"data/dedecms.db"_s), Rows::Cycle);
        const Run result = run({u"site"_s, u"columns"_s, dir.path()});
        // Each level is indented two more spaces; 7 is shown as a top column to break the loop,
        // with 8 under it and 9 and 10 under 8.
        QCOMPARE(result.out, u"1 新闻中心 · article · cover\n"
                             u"  3 内部通知 · article · hidden\n"
                             u"  2 公司动态 · article\n"
                             u"5 产品展示 · image\n"
                             u"4 友情链接 · article · link\n"
                             u"7 甲 · article\n"
                             u"  8 乙 · article\n"
                             u"    9 丙 · article\n"
                             u"    10 丁 · article\n"_s);
        // The cycle is a note on stderr and does not change the exit code 0.
        QCOMPARE(result.err, u"vellumark site: note: columns 7 → 9 → 8 → 7 form a cycle in reid; shown from 7 as a top column\n"_s);
        QCOMPARE(result.exitCode, 0);

        // Here the database is named only by --db with the "sqlite:" prefix and no site folder,
        // and "--format=json" is given as one argument.
        const Run json = run({u"site"_s, u"columns"_s, u"--format=json"_s, u"--db"_s, u"sqlite:"_s + dir.filePath(u"data/dedecms.db"_s)});
        QVERIFY(json.out.startsWith(u"{\n    \"columns\": [\n        {\n            \"depth\": 0,\n            \"hidden\": false,\n"
                                    u"            \"id\": 1,\n            \"kind\": \"cover\",\n            \"model\": 1,\n"
                                    u"            \"modelName\": \"article\",\n            \"name\": \"新闻中心\",\n"
                                    u"            \"parent\": 0\n        },\n"_s));
        // In JSON the cycle note goes into "notes" rather than to stderr.
        QVERIFY(json.out.endsWith(u"    \"notes\": [\n        \"columns 7 → 9 → 8 → 7 form a cycle in reid; shown from 7 as a top column\"\n    ]\n}\n"_s));
        QCOMPARE(json.exitCode, 0);
    }

    void mistakes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("exitCode");
        // No folder at or above "/" holds data/common.inc.php, so no site is found: exit code 1.
        QTest::newRow("no site") << QStringList{u"site"_s, u"/"_s}
                                 << u"vellumark site: no DedeCMS site at or above / (no folder holds data/common.inc.php); name one with --site DIR\n"_s
                                 << 1;
        QTest::newRow("unknown option") << QStringList{u"site"_s, u"--sight"_s, u"x"_s} << u"vellumark site: unknown option --sight\n"_s << 2;
        // A password inside --db is refused as a usage mistake, exit code 2, pointing to
        // VELLUMARK_DB_PASSWORD.
        QTest::newRow("bad --db") << QStringList{u"site"_s, u"--db"_s, u"mysql://u:p@h/d"_s}
                                  << u"vellumark site: --db takes no password: give it in VELLUMARK_DB_PASSWORD\n"_s << 2;
        QTest::newRow("two folders") << QStringList{u"site"_s, u"a"_s, u"b"_s}
                                     << u"vellumark site: one folder at most, not also b\n"_s << 2;
    }

    void mistakes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, err);
        QFETCH(int, exitCode);
        const Run result = run(arguments);
        QCOMPARE(result.out, QString());
        QCOMPARE(result.err, err);
        QCOMPARE(result.exitCode, exitCode);
    }

    // check with the site a template lies in, found by itself (a template outside templets/),
    // named by --site, or by --db; without a site the same template has other findings.
    void checkKnowsTheSite_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("found by itself") << u"found"_s;
        QTest::newRow("--site") << u"site"_s;
        QTest::newRow("--db and --site") << u"db"_s;
    }

    // The site is made in www/, with the template copied both into www/work/ (inside the site but
    // not under templets/) and into outside/.
    void checkKnowsTheSite()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        MakeSiteFolder(dir.filePath(u"www"_s), SqliteCommon("dedecms"));
        MakeSqliteDatabase(dir.filePath(u"www/data/dedecms.db"_s), Rows::Small);
        QDir(dir.path()).mkpath(u"www/work"_s);
        QDir(dir.path()).mkpath(u"outside"_s);
        const QString inside = dir.filePath(u"www/work/page.htm"_s);
        const QString outside = dir.filePath(u"outside/page.htm"_s);
        writeAll(inside, kTemplate);
        writeAll(outside, kTemplate);
        QStringList arguments = {u"check"_s};
        QString file = inside;
        // --site alone names the site's folder.
        if (how == u"site")
            arguments << u"--site"_s << dir.filePath(u"www"_s);
        // --db names the database file besides --site.
        if (how == u"db")
            arguments << u"--site"_s << dir.filePath(u"www"_s) << u"--db"_s << u"sqlite:"_s + dir.filePath(u"www/data/dedecms.db"_s);
        // With --site or --db the outside copy is checked, so the site can only come from the
        // arguments.
        if (how != u"found")
            file = outside;
        const Run result = run(arguments << file);
        // Each way the findings are the same six, with the checked file's own name in front.
        QCOMPARE(result.out, prefixed(file, kWithSite));
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
    }

    // The same template with no site at all: the column and model findings are gone, and the
    // include, tag and function findings take their place.
    void checkWithoutTheSite()
    {
        QTemporaryDir dir;
        const QString outside = dir.filePath(u"page.htm"_s);
        writeAll(outside, kTemplate);
        const Run result = run({u"check"_s, outside});
        QCOMPARE(result.out,
                 prefixed(outside,
                          u"1:24: warning: {dede:include/} 的 head.htm 在模板旁边和 templets/、templets/风格/ 下都找不到：DedeCMS 会在页面上写出“无法在这个位置找到： head.htm” [include-missing]\n"
                          u"2:7: note: DedeCMS 自带的标签里没有 mytypes：若是网站自己的标签库（include/taglib/mytypes.lib.php）加的，写进 .vellumark.ini 的 [names] tags=；否则它连同内容在页面上什么也不显示 [custom-tag]\n"
                          u"3:58: warning: [field:title/] 的 function 调用的 MyCut 既不是 PHP 的函数，也不是 DedeCMS 的函数；若是网站在 include/extend.func.php 里定义的，写进 .vellumark.ini 的 [names] functions= [unknown-function]\n"_s));
        QCOMPARE(result.exitCode, 0);
    }

    // With the site's tag libraries known, a tag in none of them and none of DedeCMS's is no tag.
    void aTagNobodyHasIsUnknown()
    {
        // A site folder with no database: check still runs, and its note about the missing
        // database goes to stderr.
        QTemporaryDir dir;
        MakeSiteFolder(dir.path(), SqliteCommon("dedecms"));
        const QString page = dir.filePath(u"templets/default/page.htm"_s);
        writeAll(page, "{dede:mywidget/}\n");
        const Run result = run({u"check"_s, page});
        // With the site's tag libraries known, the tag is a warning that it is unknown, not the
        // custom-tag note given without a site.
        QCOMPARE(result.out, page + u":1:7: warning: DedeCMS 自带的标签和网站的 include/taglib/ 里都没有 mywidget，它连同内容在页面上什么也不显示 [unknown-tag]\n"_s);
        QCOMPARE(result.err, u"vellumark check: note: site %1: the site's database sqlite %1/data/dedecms.db: the SQLite database "
                             u"%1/data/dedecms.db is missing\n"_s.arg(QDir(dir.path()).canonicalPath()));
    }

    // A GBK site's template is read as GBK even where its bytes would pass for UTF-8: the site's
    // charset, not a guess from the bytes.
    void theSitesCharsetReadsItsTemplates_data()
    {
        QTest::addColumn<QByteArray>("softLang");
        QTest::addColumn<QString>("name");
        // These six bytes are also valid GBK, so a GBK site reads them as other characters than a
        // UTF-8 site does.
        const QByteArray bytes = "\xe4\xb8\xad\xe6\x96\x87"; // "中文" in UTF-8
        // The expected name for the gb2312 site is the same bytes decoded with a GBK decoder.
        QTest::newRow("gbk site") << "gb2312"_ba << QStringDecoder("GBK").decode(bytes).operator QString();
        QTest::newRow("utf-8 site") << "utf-8"_ba << u"中文"_s;
    }

    void theSitesCharsetReadsItsTemplates()
    {
        QFETCH(QByteArray, softLang);
        QFETCH(QString, name);
        QTemporaryDir dir;
        // The charset given here is the site's, which decides how its templates are decoded.
        MakeSiteFolder(dir.path(), SqliteCommon("dedecms"), softLang);
        MakeSqliteDatabase(dir.filePath(u"data/dedecms.db"_s), Rows::Small);
        const QString page = dir.filePath(u"templets/default/page.htm"_s);
        // The tag's name is the raw bytes, written to the file without any conversion.
        writeAll(page, "{dede:\xe4\xb8\xad\xe6\x96\x87/}\n");
        const Run result = run({u"check"_s, page});
        // The name in the warning shows how the bytes were decoded, which is what the two rows
        // tell apart.
        QCOMPARE(result.out, page + u":1:7: warning: DedeCMS 自带的标签和网站的 include/taglib/ 里都没有 %1，它连同内容在页面上什么也不显示 [unknown-tag]\n"_s.arg(name));
        // The database exists, so check writes nothing to stderr.
        QCOMPARE(result.err, QString());
    }
};

// A QCoreApplication with no GUI runs the tests.
QTEST_GUILESS_MAIN(SiteCommandTest)
#include "tst_sitecommand.moc"
