// "vellumark render" as a user runs it: a site folder and its SQLite database made by the test
// (tests/support/SiteFixture.h), a template of the test's own in the site's template folder.
#include "support/CommandRun.h"
#include "cli/CommandLine.h"
#include "support/SiteFixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace Qt::StringLiterals;
using namespace sitefixture;

namespace {


// The site with its rows; `page` is written as templets/default/page.htm.
QString MakeSite(const QTemporaryDir &dir, const QByteArray &page)
{
    MakeSiteFolder(dir.path(), SqliteCommon("dedecms"));
    MakeRenderDatabase(dir.filePath(u"data/dedecms.db"_s));
    const QString file = dir.filePath(u"templets/default/page.htm"_s);
    writeAll(file, page);
    return file;
}

} // namespace

class RenderCommandTest : public QObject {
    Q_OBJECT

private slots:
    void init() { qunsetenv("VELLUMARK_DB_PASSWORD"); }

    // The page on stdout, found from the template's folder; what was not previewed on stderr.
    void page()
    {
        QTemporaryDir dir;
        const QString file = MakeSite(dir, "<title>{dede:global.cfg_webname/}</title>\n"
                                           "{dede:arclist row='2' titlelen='12'}<a href='[field:arcurl/]'>[field:title/]</a>{/dede:arclist}\n"
                                           "<img src=\"{dede:php}echo 1;{/dede:php}\">\n");
        const Run result = run({u"render"_s, file});
        QCOMPARE(result.err, u"not previewed: {dede:php} (line 3)\n"_s);
        QCOMPARE(result.out, u"<title>我的网站</title>\n"
                             u"<a href='/a/c2/2023/1120/custom-page.html'>A very long E</a>\r\n"
                             u"<a href='/plus/view.php?aid=6'>付费阅读文</a>\r\n\n"
                             u"<img src=\"\">\n"_s);
        QCOMPARE(result.exitCode, 0);
    }

    // --aid: an article's fields with its add table's; --tid: a list page.
    void archiveAndColumn()
    {
        QTemporaryDir dir;
        const QString file = MakeSite(dir, "{dede:field.title/}|{dede:field.typename/}|{dede:field.body/}\n");
        const Run article = run({u"render"_s, file, u"--aid"_s, u"1"_s, u"--site"_s, dir.path()});
        QCOMPARE(article.out, u"公司年会圆满结束，员工共庆新的一年|公司动态|<p>正文<b>一</b></p>\n"_s);
        QCOMPARE(article.exitCode, 0);
        writeAll(file, "{dede:list pagesize='3'}[field:id/] {/dede:list}\n");
        const Run list = run({u"render"_s, file, u"--tid=2"_s});
        QCOMPARE(list.out, u"762\n"_s); // the body is trimmed, as DedeCMS trims it
        QCOMPARE(list.exitCode, 0);
    }

    // Pages that cannot be made: exit code 1 and why; mistakes in the arguments: 2.
    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        QTest::newRow("no archive") << QStringList{u"--aid"_s, u"99"_s} << 1 << u"vellumark render: the database has no archive 99\n"_s;
        QTest::newRow("both ids") << QStringList{u"--aid"_s, u"1"_s, u"--tid"_s, u"2"_s} << 2
                                  << u"vellumark render: --aid and --tid name different pages: give one\n"_s;
        QTest::newRow("not a number") << QStringList{u"--page"_s, u"x"_s} << 2
                                      << u"vellumark render: --page takes a whole number of 1 or more, not \"x\"\n"_s;
        QTest::newRow("unknown option") << QStringList{u"--pages"_s, u"2"_s} << 2 << u"vellumark render: unknown option --pages\n"_s;
    }

    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        QTemporaryDir dir;
        const QString file = MakeSite(dir, "{dede:field.title/}\n");
        const Run result = run(QStringList{u"render"_s, file} + arguments);
        QCOMPARE(result.err, err);
        QCOMPARE(result.out, QString());
        QCOMPARE(result.exitCode, exitCode);
    }

    // The database gone or a table missing: a message and exit code 1, nothing on stdout.
    void databaseProblems()
    {
        QTemporaryDir dir;
        const QString file = MakeSite(dir, "{dede:arclist}[field:title/]{/dede:arclist}\n");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"drop"_s);
            db.setDatabaseName(dir.filePath(u"data/dedecms.db"_s));
            QVERIFY(db.open());
            QSqlQuery(db).exec(u"DROP TABLE dede_archives"_s);
            db.close();
        }
        QSqlDatabase::removeDatabase(u"drop"_s);
        const Run missing = run({u"render"_s, file});
        QCOMPARE(missing.err, u"vellumark render: the table dede_archives is missing from the database %1\n"_s.arg(dir.filePath(u"data/dedecms.db"_s)));
        QCOMPARE(missing.out, QString());
        QCOMPARE(missing.exitCode, 1);
        QFile::remove(dir.filePath(u"data/dedecms.db"_s));
        const Run gone = run({u"render"_s, file});
        QCOMPARE(gone.err, u"vellumark render: the SQLite database %1 is missing\n"_s.arg(dir.filePath(u"data/dedecms.db"_s)));
        QCOMPARE(gone.exitCode, 1);
    }
};

QTEST_GUILESS_MAIN(RenderCommandTest)
#include "tst_rendercommand.moc"
