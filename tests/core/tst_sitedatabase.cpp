// The site's database read for real: SQLite files the test makes, and the MariaDB server ctest
// starts once for these tests (tests/site/mariadb_fixture.sh, its socket in
// VELLUMARK_TEST_MARIADB_SOCKET): the same columns through utf8mb4, gbk and latin1-with-GBK-bytes
// tables, a user with SELECT alone, and every way a read fails, each one message.

#include "core/site/Site.h"
#include "core/site/SiteDatabase.h"
#include "support/SiteFixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace sitefixture;

namespace {

QString mariadbSocket()
{
    return qEnvironmentVariable("VELLUMARK_TEST_MARIADB_SOCKET");
}

DatabaseAddress mariadb(const QString &database, const QString &user = u"reader"_s, const QString &password = u"reader-pass"_s)
{
    DatabaseAddress address;
    address.socket = mariadbSocket();
    address.name = database;
    address.user = user;
    address.password = password;
    address.language = database == u"site_latin1" ? u"latin1"_s : database == u"site_gbk" ? u"gbk"_s : u"utf8"_s;
    return address;
}

DatabaseAddress sqlite(const QString &file)
{
    DatabaseAddress address;
    address.kind = DatabaseAddress::Kind::Sqlite;
    address.name = file;
    return address;
}

QString modelLines(const SiteStructure &structure)
{
    QString text;
    for (const SiteModel &model : structure.models) {
        QStringList fields;
        for (const SiteField &field : model.fields)
            fields.append(u"%1:%2:%3"_s.arg(field.name, field.label, field.type));
        text += u"%1 %2 %3 %4 [%5]\n"_s.arg(model.id).arg(model.nid, model.name, model.addTable, fields.join(u' '));
    }
    return text;
}

const QString kSmallModels = u"1 article 普通文章 dede_addonarticle [body:正文:htmltext author:作者:text]\n"
                             u"2 image 图片集 dede_addonimages [imgurls:imgurls:img]\n"_s;

} // namespace

class SiteDatabaseTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(SiteDatabaseDriverAvailable(DatabaseAddress::Kind::Sqlite), "Qt's SQLite driver (libqt6sql6-sqlite)");
        QVERIFY2(SiteDatabaseDriverAvailable(DatabaseAddress::Kind::MySql), "Qt's MySQL driver (libqt6sql6-mysql)");
        QVERIFY2(!mariadbSocket().isEmpty(), "run through ctest, which starts the MariaDB fixture");
    }

    // The small site's columns, models and cfg_ variables, whatever the tables' charset: the
    // latin1 tables hold GBK bytes, read as bytes and decoded as the GBK site's.
    void readsTheSite_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("charset");
        QTest::newRow("utf8mb4 tables") << u"site_utf8"_s << u"utf-8"_s;
        QTest::newRow("gbk tables") << u"site_gbk"_s << u"gbk"_s;
        QTest::newRow("latin1 tables holding GBK bytes") << u"site_latin1"_s << u"gbk"_s;
        // Bytes that are no UTF-8 are a GBK site's, whatever the site's files say (or when they say nothing).
        QTest::newRow("latin1 tables holding GBK bytes, site charset unknown") << u"site_latin1"_s << QString();
        QTest::newRow("latin1 tables holding GBK bytes, site said utf-8") << u"site_latin1"_s << u"utf-8"_s;
        QTest::newRow("sqlite") << u"sqlite"_s << u"utf-8"_s;
    }

    void readsTheSite()
    {
        QFETCH(QString, database);
        QFETCH(QString, charset);
        QTemporaryDir dir;
        DatabaseAddress address = mariadb(database);
        if (database == u"sqlite") {
            MakeSqliteDatabase(dir.filePath(u"site.db"_s), Rows::Small);
            address = sqlite(dir.filePath(u"site.db"_s));
        }
        const SiteDatabaseContent content = ReadSiteDatabase(address, charset);
        QCOMPARE(content.problem, QString());
        QVERIFY(content.reached);
        QCOMPARE(content.notes, QStringList());
        QCOMPARE(ColumnLines(content.structure), kSmallTree);
        QCOMPARE(modelLines(content.structure), kSmallModels);
        QCOMPARE(content.structure.config.value(u"cfg_webname"_s), u"我的网站"_s);
        QCOMPARE(content.structure.config.value(u"cfg_tel"_s), u"010-1234"_s);
        QCOMPARE(content.structure.column(2)->name, u"公司动态"_s);
        QCOMPARE(content.structure.model(2)->nid, u"image"_s);
        // Every connection made was removed on the thread that made it.
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList());
    }

    // The same read on a thread of its own, two at once, each with its own connection.
    void loadsOnWorkerThreads()
    {
        QFuture<SiteDatabaseContent> first = LoadSiteDatabase(mariadb(u"site_utf8"_s), u"utf-8"_s);
        QFuture<SiteDatabaseContent> second = LoadSiteDatabase(mariadb(u"site_gbk"_s), u"gbk"_s);
        first.waitForFinished();
        second.waitForFinished();
        QCOMPARE(first.result().problem, QString());
        QCOMPARE(second.result().problem, QString());
        QCOMPARE(ColumnLines(first.result().structure), kSmallTree);
        QCOMPARE(ColumnLines(second.result().structure), kSmallTree);
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList());
    }

    // Each failure is one message naming what failed, never the password; the rest of the site
    // goes on.
    void failuresSayWhatFailed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("reached");
        // A short path: the driver cuts a long one short in its message.
        const QString down = u"/nonexistent-vellumark/s.sock"_s;
        QTest::newRow("server down") << u"down"_s
                                     << u"no database server answers at socket %1 (is it running?): "
                                        u"Can't connect to local server through socket '%1' (2)"_s.arg(down)
                                     << false;
        QTest::newRow("wrong password")
            << u"password"_s
            << u"the database server at socket %1 refused the user \"reader\" (wrong password, or no such user): "
               u"Access denied for user 'reader'@'localhost' (using password: YES)"_s.arg(mariadbSocket())
            << false;
        QTest::newRow("no such database")
            << u"database"_s
            << u"the database server at socket %1 has no database \"site_none\" for the user \"reader\": "
               u"Unknown database 'site_none'"_s.arg(mariadbSocket())
            << false;
        QTest::newRow("table missing") << u"table"_s << u"the table dede_arctype is missing from the database site_notable"_s << true;
        QTest::newRow("sqlite table missing") << u"sqlite table"_s << u"the table dede_arctype is missing from the database %1"_s << true;
        QTest::newRow("sqlite file missing") << u"sqlite missing"_s << u"the SQLite database %1 is missing"_s << false;
        QTest::newRow("prefix not a name") << u"prefix"_s << u"the table prefix \"dede_; DROP\" is not letters, digits and _ alone"_s
                                           << false;
    }

    void failuresSayWhatFailed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        QFETCH(bool, reached);
        QTemporaryDir dir;
        DatabaseAddress address = mariadb(u"site_utf8"_s);
        if (kind == u"down")
            address.socket = u"/nonexistent-vellumark/s.sock"_s;
        else if (kind == u"password")
            address.password = u"not-the-password"_s;
        else if (kind == u"database")
            address.name = u"site_none"_s;
        else if (kind == u"table")
            address.name = u"site_notable"_s;
        else if (kind == u"prefix")
            address.prefix = u"dede_; DROP"_s;
        if (kind.startsWith(u"sqlite")) {
            address = sqlite(dir.filePath(u"site.db"_s));
            if (kind == u"sqlite table")
                MakeSqliteDatabase(address.name, Rows::NoArctype);
            problem = problem.arg(address.name);
        }
        const SiteDatabaseContent content = ReadSiteDatabase(address, u"utf-8"_s);
        QCOMPARE(content.problem, problem);
        QCOMPARE(content.reached, reached);
        QVERIFY(!content.problem.contains(address.password) || address.password.isEmpty());
        QCOMPARE(content.structure.columns.size(), 0);
        // A missing table leaves the others read.
        if (kind.endsWith(u"table"))
            QCOMPARE(modelLines(content.structure), kSmallModels);
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList());
    }

#ifdef Q_OS_UNIX
    // A server that takes the connection and never says a word: the connection's time-out (3 s)
    // ends the wait, on the worker thread.
    void aServerThatNeverAnswersTimesOut()
    {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(u"silent.sock"_s));
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(listener >= 0);
        sockaddr_un place{};
        place.sun_family = AF_UNIX;
        QVERIFY(size_t(path.size()) < sizeof place.sun_path);
        std::copy(path.cbegin(), path.cend(), place.sun_path);
        QCOMPARE(::bind(listener, reinterpret_cast<sockaddr *>(&place), sizeof place), 0);
        QCOMPARE(::listen(listener, 4), 0);
        DatabaseAddress address = mariadb(u"site_utf8"_s);
        address.socket = QFile::decodeName(path);
        QElapsedTimer timer;
        timer.start();
        QFuture<SiteDatabaseContent> future = LoadSiteDatabase(address, u"utf-8"_s);
        future.waitForFinished();
        const qint64 elapsed = timer.elapsed();
        ::close(listener);
        QCOMPARE(future.result().problem,
                 u"the database server at socket %1 did not answer in time: Lost connection to server at 'handshake: "
                 u"reading initial communication packet', system error: 110"_s.arg(address.socket));
        QVERIFY2(elapsed >= 2900 && elapsed < 10000, qPrintable(QString::number(elapsed)));
    }
#endif

    // A server that lets the user in and then never answers the query (another session holds
    // the table locked): the read time-out (5 s) ends the wait, said once, and nothing more is
    // asked. The locking session may outlive the client killed here by its sleep: no test after
    // this one reads site_utf8.
    void aQueryNeverAnsweredTimesOut()
    {
        QProcess locker;
        locker.start(u"mariadb"_s, {u"--no-defaults"_s, u"--socket="_s + mariadbSocket(), u"-uroot"_s, u"--unbuffered"_s, u"-e"_s,
                                   u"LOCK TABLES site_utf8.dede_arctype WRITE, site_utf8.dede_channeltype WRITE, "
                                   u"site_utf8.dede_sysconfig WRITE; SELECT 'locked'; SELECT SLEEP(20);"_s});
        QVERIFY(locker.waitForStarted());
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += locker.readAllStandardOutput()).contains("locked"), 5000);
        QElapsedTimer timer;
        timer.start();
        const SiteDatabaseContent content = ReadSiteDatabase(mariadb(u"site_utf8"_s), u"utf-8"_s);
        const qint64 elapsed = timer.elapsed();
        locker.kill();
        locker.waitForFinished();
        QVERIFY(content.reached);
        QCOMPARE(content.problem, u"the database server at socket %1 stopped answering (no answer in 5 s, or the connection "
                                  u"broke): Lost connection to server during query"_s.arg(mariadbSocket()));
        QVERIFY2(elapsed >= 4900 && elapsed < 20000, qPrintable(QString::number(elapsed)));
    }

    // 5,000 columns ten levels deep and 50 models of 20 fields, through MariaDB and SQLite.
    void readsALargeSite_data()
    {
        QTest::addColumn<QString>("database");
        QTest::newRow("mariadb") << u"site_big"_s;
        QTest::newRow("sqlite") << u"sqlite"_s;
    }

    void readsALargeSite()
    {
        QFETCH(QString, database);
        QTemporaryDir dir;
        DatabaseAddress address = mariadb(database);
        if (database == u"sqlite") {
            MakeSqliteDatabase(dir.filePath(u"big.db"_s), Rows::Big);
            address = sqlite(dir.filePath(u"big.db"_s));
        }
        QElapsedTimer timer;
        timer.start();
        const SiteDatabaseContent content = ReadSiteDatabase(address, u"utf-8"_s);
        qInfo("%s: 5,000 columns and 50 models read in %lld ms", qPrintable(database), timer.elapsed());
        QCOMPARE(content.problem, QString());
        QCOMPARE(content.structure.columns.size(), 5000);
        QCOMPARE(content.structure.models.size(), 50);
        for (const SiteModel &model : content.structure.models)
            QCOMPARE(model.fields.size(), 20);
        QCOMPARE(content.structure.model(50)->fields.last(), (SiteField{u"f20"_s, u"字段20"_s, u"text"_s}));
        // Top columns by sortrank (id % 7), then id; each followed by its subtree.
        QCOMPARE(content.structure.columns.first().id, 7);
        int deepest = 0;
        QSet<int> seen;
        for (const SiteColumn &column : content.structure.columns) {
            deepest = std::max(deepest, column.depth);
            seen.insert(column.id);
        }
        QCOMPARE(seen.size(), 5000);
        QCOMPARE(deepest, 11);
        QCOMPARE(content.structure.notes, QStringList());
    }

    // A cycle in reid ends, is broken at its lowest id and said.
    void aCycleInReidIsBroken()
    {
        QTemporaryDir dir;
        MakeSqliteDatabase(dir.filePath(u"cycle.db"_s), Rows::Cycle);
        const SiteDatabaseContent content = ReadSiteDatabase(sqlite(dir.filePath(u"cycle.db"_s)), u"utf-8"_s);
        QCOMPARE(content.problem, QString());
        QCOMPARE(ColumnLines(content.structure), kSmallTree + u"7 甲 model=1 list\n"
                                                              u"  8 乙 model=1 list\n"
                                                              u"    9 丙 model=1 list\n"
                                                              u"    10 丁 model=1 list\n"_s);
        QCOMPARE(content.notes, QStringList{u"columns 7 → 9 → 8 → 7 form a cycle in reid; shown from 7 as a top column"_s});
    }

    // A site found from its folder reads its own database when its files are the user's and the
    // server is local.
    void aSiteReadsItsDatabaseByItself()
    {
        QTemporaryDir dir;
        MakeSiteFolder(dir.path(), MysqlCommon("site_gbk", "reader", "reader-pass", "gbk"), "gb2312");
        qputenv("MYSQL_UNIX_PORT", QFile::encodeName(mariadbSocket()));
        const Site site = LoadSite({.from = dir.filePath(u"templets/default/index.htm"_s), .root = {}, .databaseUrl = {}});
        qunsetenv("MYSQL_UNIX_PORT");
        QCOMPARE(site.folder.whyNotConnectByItself(), QString());
        QCOMPARE(site.folder.database.describe(), u"mysql site_gbk at socket %1 as reader"_s.arg(mariadbSocket()));
        QVERIFY(site.database);
        QCOMPARE(site.database->problem, QString());
        QCOMPARE(ColumnLines(site.database->structure), kSmallTree);
        const KnownNames names = KnownNamesOf(site);
        QVERIFY(names.structure);
        QCOMPARE(names.structure->columns.size(), 5);
        QVERIFY(names.globals.contains(u"cfg_webname"_s));
        QVERIFY(names.fields.contains(u"author"_s));
    }
};

QTEST_GUILESS_MAIN(SiteDatabaseTest)
#include "tst_sitedatabase.moc"
