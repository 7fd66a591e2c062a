// A site's folder read as text: its PHP assignments and function names, where its root is, what
// its files say, the files it refuses, whether the program may connect to its database by
// itself, --db addresses, and the column tree arranged from rows, cycles broken.

#include "core/site/Site.h"
#include "core/site/SiteFolder.h"
#include "core/site/SiteStructure.h"
#include "support/SiteFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;
using namespace sitefixture;

using Assignments = QHash<QString, QString>;
Q_DECLARE_METATYPE(Assignments)

namespace {

QString siteText(const SiteFolder &site)
{
    const DatabaseAddress &db = site.database;
    return u"root=%1\nproblem=%2\ncharset=%3\nstyle=%4\ntemplates=%5\ntags=%6\nfunctions=%7\n"
           u"db=%8 host=%9 port=%10 name=%11 user=%12 prefix=%13 language=%14 local=%15\nnotes=%16\n"_s
        .arg(site.root, site.problem, site.charset, site.style, site.templateFolder, site.tags.join(u','),
             site.functions.join(u','), db.kind == DatabaseAddress::Kind::Sqlite ? u"sqlite"_s : u"mysql"_s, db.host)
        .arg(db.port)
        .arg(db.name, db.user, db.prefix, db.language, db.isLocal() ? u"yes"_s : u"no"_s, site.notes.join(u" | "_s));
}

} // namespace

class SiteFolderTest : public QObject {
    Q_OBJECT

private slots:
    void readsPhpAssignments_data()
    {
        QTest::addColumn<QByteArray>("php");
        QTest::addColumn<Assignments>("values");
        QTest::newRow("single quotes") << "<?php\n$cfg_dbhost = 'localhost:3307';\n$cfg_dbname='dede';\n"_ba
                                       << Assignments{{u"cfg_dbhost"_s, u"localhost:3307"_s}, {u"cfg_dbname"_s, u"dede"_s}};
        QTest::newRow("escaped quote and backslash") << "<?php $cfg_dbpwd = 'a\\'b\\\\c';"_ba
                                                     << Assignments{{u"cfg_dbpwd"_s, u"a'b\\c"_s}};
        QTest::newRow("double quotes") << "<?php $cfg_dbuser = \"root\";"_ba << Assignments{{u"cfg_dbuser"_s, u"root"_s}};
        QTest::newRow("bare number") << "<?php $cfg_cli_time = 8;"_ba << Assignments{{u"cfg_cli_time"_s, u"8"_s}};
        QTest::newRow("comments skipped") << "<?php\n// $cfg_a = 'x';\n# $cfg_b = 'y';\n/* $cfg_c = 'z'; */\n$cfg_d = 'w';"_ba
                                          << Assignments{{u"cfg_d"_s, u"w"_s}};
        QTest::newRow("expression left out") << "<?php $cfg_a = 'x' . $y; $cfg_b = $cfg_a; $cfg_c == 'z';"_ba << Assignments{};
        QTest::newRow("unclosed string") << "<?php $cfg_a = 'x"_ba << Assignments{};
        QTest::newRow("GBK bytes") << "<?php $cfg_webname = '\xce\xd2\xb5\xc4\xcd\xf8\xd5\xbe';"_ba
                                   << Assignments{{u"cfg_webname"_s, u"我的网站"_s}};
    }

    void readsPhpAssignments()
    {
        QFETCH(QByteArray, php);
        QFETCH(Assignments, values);
        QCOMPARE(ReadPhpAssignments(php), values);
    }

    void readsFunctionNames()
    {
        QCOMPARE(ReadPhpFunctionNames("<?php\nfunction MyCut($s) {}\nfunction &Ref_1 ($x) {}\n$f = function($x) {};\n"
                                      "// functionNot(\nclass A { public function method() {} }\n"),
                 (QStringList{u"mycut"_s, u"ref_1"_s, u"method"_s}));
    }

    // The whole folder: settings, charset, style folder, tags, functions, database address.
    void readsTheSiteFolder_data()
    {
        QTest::addColumn<QByteArray>("common");
        QTest::addColumn<QByteArray>("softLang");
        QTest::addColumn<QString>("database");
        QTest::newRow("mysql, utf-8")
            << MysqlCommon("dedecms", "root", "secret") << "utf-8"_ba
            << u"db=mysql host=localhost port=3306 name=dedecms user=root prefix=dede_ language=utf8 local=yes\n"_s;
        QTest::newRow("host:port, gbk site on latin1")
            << MysqlCommon("dede", "web", "pw", "latin1", "127.0.0.1:3307") << "gb2312"_ba
            << u"db=mysql host=127.0.0.1 port=3307 name=dede user=web prefix=dede_ language=latin1 local=yes\n"_s;
        QTest::newRow("remote host")
            << MysqlCommon("dede", "web", "pw", "utf8", "db.example.invalid") << "utf-8"_ba
            << u"db=mysql host=db.example.invalid port=3306 name=dede user=web prefix=dede_ language=utf8 local=no\n"_s;
        QTest::newRow("no $cfg_dbtype or prefix: mysql, dede_")
            << "<?php\n$cfg_dbhost = 'localhost';\n$cfg_dbname = 'old';\n$cfg_dbuser = 'u';\n$cfg_dbpwd = '';\n"_ba << "utf-8"_ba
            << u"db=mysql host=localhost port=3306 name=old user=u prefix=dede_ language= local=yes\n"_s;
        QTest::newRow("sqlite") << SqliteCommon("dedecms") << "utf-8"_ba
                                << u"db=sqlite host=localhost port=3306 name=ROOT/data/dedecms.db user= prefix=dede_ language=utf8 local=yes\n"_s;
    }

    void readsTheSiteFolder()
    {
        QFETCH(QByteArray, common);
        QFETCH(QByteArray, softLang);
        QFETCH(QString, database);
        QTemporaryDir dir;
        MakeSiteFolder(dir.path(), common, softLang);
        const QString root = QDir(dir.path()).canonicalPath();
        const SiteFolder site = FindSite(dir.filePath(u"templets/default/index.htm"_s));
        const QString charset = softLang == "gb2312" ? u"gbk"_s : u"utf-8"_s;
        QCOMPARE(siteText(site), u"root=%1\nproblem=\ncharset=%2\nstyle=default\ntemplates=%1/templets/default\n"
                                 u"tags=arclist,channel,mytypes\nfunctions=getdatemk,my_date,mycut\n"_s.arg(root, charset)
                                     + QString(database).replace(u"ROOT"_s, root) + u"notes=\n"_s);
        QCOMPARE(site.config.value(u"cfg_shop_phone"_s), u"010-1234"_s);
        QCOMPARE(site.whyNotConnectByItself(),
                 site.database.isLocal() ? QString() : u"the database is on db.example.invalid, not on this computer"_s);
    }

    void findsTheRoot()
    {
        QTemporaryDir dir;
        MakeSiteFolder(dir.path(), MysqlCommon("d", "u", "p"));
        QDir(dir.path()).mkpath(u"templets/default/parts"_s);
        const QString root = QDir(dir.path()).canonicalPath();
        QCOMPARE(FindSiteRoot(dir.filePath(u"templets/default/parts"_s)), root);
        QCOMPARE(FindSiteRoot(dir.filePath(u"templets/default/index.htm"_s)), root);
        QCOMPARE(FindSiteRoot(root), root);
        QTemporaryDir elsewhere;
        QCOMPARE(FindSiteRoot(elsewhere.path()), QString());
        QVERIFY(!FindSite(elsewhere.path()).found());
    }

    // "[site] root=" in a trusted settings file names the site; "[database]" says where its
    // server is; the environment gives the socket and the password.
    void settingsAndEnvironment()
    {
        QTemporaryDir dir;
        MakeSiteFolder(dir.filePath(u"www"_s), MysqlCommon("d", "u", "from-file"));
        QDir(dir.path()).mkpath(u"work/templates"_s);
        writeAll(dir.filePath(u"work/.vellumark.ini"_s), "[site]\nroot=../www\n[database]\nhost=localhost\nport=3310\nuser=other\nsocket=run/db.sock\n");
        const QString work = QDir(dir.filePath(u"work"_s)).canonicalPath();
        SiteFolder site = FindSite(dir.filePath(u"work/templates"_s));
        QCOMPARE(site.root, QDir(dir.filePath(u"www"_s)).canonicalPath());
        QCOMPARE(site.database.describe(), u"mysql d at socket %1/run/db.sock as other"_s.arg(work));
        QCOMPARE(site.database.password, u"from-file"_s);
        // The [database] overrides are those of the settings file nearest the site's root.
        writeAll(dir.filePath(u"www/.vellumark.ini"_s), "[database]\nuser=other\nport=99999\n");
        qputenv("MYSQL_UNIX_PORT", "/run/other.sock");
        qputenv("VELLUMARK_DB_PASSWORD", "from-environment");
        site = FindSite(dir.filePath(u"www/templets/default"_s));
        qunsetenv("MYSQL_UNIX_PORT");
        qunsetenv("VELLUMARK_DB_PASSWORD");
        QCOMPARE(site.database.describe(), u"mysql d at socket /run/other.sock as other"_s);
        QCOMPARE(site.database.password, u"from-environment"_s);
        QCOMPARE(site.notes, QStringList{u"%1/www/.vellumark.ini: [database] port=99999 is no port number"_s.arg(
                                 QDir(dir.path()).canonicalPath())});
    }

    // A site's files that cannot be read: one problem each, the site not used.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << u"missing"_s << u"ROOT holds no data/common.inc.php: it is no DedeCMS site's folder"_s;
        QTest::newRow("malformed") << u"malformed"_s
                                   << u"ROOT/data/common.inc.php sets no $cfg_dbname: it is not the file DedeCMS's installer writes"_s;
        QTest::newRow("too large") << u"large"_s << u"ROOT/data/common.inc.php is larger than 2097152 bytes; not read"_s;
#ifdef Q_OS_UNIX
        QTest::newRow("FIFO") << u"fifo"_s << u"ROOT/data/common.inc.php is a FIFO, not a regular file; not read"_s;
#endif
    }

    void refusedFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString root = QDir(dir.path()).canonicalPath();
        QDir(root).mkpath(u"data"_s);
        const QString common = root + u"/data/common.inc.php"_s;
        if (kind == u"malformed")
            writeAll(common, "<?php\n$cfg_dbhost = 'localhost';\n$cfg_dbname = \n");
        else if (kind == u"large")
            writeAll(common, QByteArray(kLargestSiteFile + 1, ' '));
#ifdef Q_OS_UNIX
        else if (kind == u"fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(common).constData(), 0600), 0);
#endif
        const SiteFolder site = ReadSite(root, true);
        QCOMPARE(site.problem, QString(problem).replace(u"ROOT"_s, root));
        const Site loaded = LoadSite({.from = {}, .root = root, .databaseUrl = {}});
        QVERIFY(!loaded.database);
        QCOMPARE(loaded.folder.problem, site.problem);
    }

#ifdef Q_OS_UNIX
    // A site's files in a folder every user may write to are not trusted: the database is not
    // connected to by itself, unless the site was named.
    void untrustedFilesNeedTheSiteNamed()
    {
        QTemporaryDir dir;
        MakeSiteFolder(dir.filePath(u"www"_s), MysqlCommon("d", "u", "p"));
        const QString open = QDir(dir.path()).canonicalPath();
        QCOMPARE(::chmod(QFile::encodeName(open).constData(), 0777), 0);
        const Site found = LoadSite({.from = dir.filePath(u"www"_s), .root = {}, .databaseUrl = {}});
        QCOMPARE(found.folder.whyNotConnectByItself(),
                 u"%1/www/data/common.inc.php lies in %1, a folder every user may write to"_s.arg(open));
        QVERIFY(!found.database);
        QCOMPARE(found.databaseSkipped,
                 u"not connected by itself: %1/www/data/common.inc.php lies in %1, a folder every user may write to; "
                 u"name the site with --site or the database with --db to connect"_s.arg(open));
        QCOMPARE(::chmod(QFile::encodeName(open).constData(), 0700), 0);
        SiteFolder named = ReadSite(dir.filePath(u"www"_s), true);
        named.untrusted = u"x"_s;
        QCOMPARE(named.whyNotConnectByItself(), QString());
    }
#endif

    void databaseUrls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("described");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("problem");
        QTest::newRow("mysql") << u"mysql://web@db.example.invalid/dedecms"_s << u"mysql dedecms at db.example.invalid:3306 as web"_s
                               << u"dede_"_s << QString();
        QTest::newRow("port and prefix") << u"mysql://web@127.0.0.1:3307/site?prefix=my_"_s
                                         << u"mysql site at 127.0.0.1:3307 as web"_s << u"my_"_s << QString();
        QTest::newRow("sqlite") << u"sqlite:/srv/site/data/dedecms.db"_s << u"sqlite /srv/site/data/dedecms.db"_s << u"dede_"_s
                                << QString();
        QTest::newRow("password refused") << u"mysql://web:secret@localhost/d"_s << QString() << QString()
                                          << u"--db takes no password: give it in VELLUMARK_DB_PASSWORD"_s;
        QTest::newRow("no database") << u"mysql://web@localhost"_s << QString() << QString()
                                     << u"--db takes mysql://USER@HOST[:PORT]/DB?prefix=dede_ or sqlite:PATH"_s;
        QTest::newRow("other scheme") << u"postgres://web@localhost/d"_s << QString() << QString()
                                      << u"--db takes mysql://USER@HOST[:PORT]/DB?prefix=dede_ or sqlite:PATH"_s;
    }

    void databaseUrls()
    {
        QFETCH(QString, url);
        QFETCH(QString, described);
        QFETCH(QString, prefix);
        QFETCH(QString, problem);
        DatabaseAddress address;
        address.user = u"from-file"_s;
        QString said;
        QCOMPARE(ApplyDatabaseUrl(url, &address, &said), problem.isEmpty());
        QCOMPARE(said, problem);
        if (problem.isEmpty()) {
            QCOMPARE(address.describe(), described);
            QCOMPARE(address.prefix, prefix);
            QCOMPARE(address.origins, QStringList{u"--db"_s});
        }
    }

    void arrangesColumns_data()
    {
        QTest::addColumn<QList<QList<int>>>("rows"); // id, reid, sortrank
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QStringList>("notes");
        QTest::newRow("by sortrank, then id") << QList<QList<int>>{{3, 0, 5}, {1, 0, 5}, {2, 0, 1}, {4, 1, 9}, {5, 1, 0}}
                                              << u"2 . 1 . +5 . +4 . 3 ."_s << QStringList{};
        QTest::newRow("parent that is no column") << QList<QList<int>>{{1, 0, 1}, {2, 40, 1}}
                                                  << u"1 . 2 ."_s
                                                  << QStringList{u"column 2's parent 40 is no column; it is shown as a top column"_s};
        QTest::newRow("own parent") << QList<QList<int>>{{1, 0, 1}, {2, 2, 1}} << u"1 . 2 ."_s
                                    << QStringList{u"column 2 names itself as its parent (reid); it is shown as a top column"_s};
        QTest::newRow("cycle below a chain") << QList<QList<int>>{{6, 5, 1}, {5, 4, 1}, {4, 6, 1}, {9, 6, 1}}
                                             << u"4 . +5 . ++6 . +++9 ."_s
                                             << QStringList{u"columns 4 → 6 → 5 → 4 form a cycle in reid; shown from 4 as a top column"_s};
        QTest::newRow("two cycles") << QList<QList<int>>{{1, 2, 1}, {2, 1, 1}, {3, 4, 1}, {4, 3, 1}}
                                    << u"1 . +2 . 3 . +4 ."_s
                                    << QStringList{u"columns 1 → 2 → 1 form a cycle in reid; shown from 1 as a top column"_s,
                                                   u"columns 3 → 4 → 3 form a cycle in reid; shown from 3 as a top column"_s};
    }

    void arrangesColumns()
    {
        QFETCH(QList<QList<int>>, rows);
        QFETCH(QString, tree);
        QFETCH(QStringList, notes);
        QList<SiteColumn> columns;
        for (const QList<int> &row : rows) {
            SiteColumn column;
            column.id = row[0];
            column.parent = row[1];
            column.sortRank = row[2];
            columns.append(column);
        }
        QStringList said;
        QStringList shown;
        for (const SiteColumn &arranged : ArrangeColumns(columns, &said))
            shown.append(QString(arranged.depth, u'+') + QString::number(arranged.id) + u" ."_s);
        QCOMPARE(shown.join(u' '), tree);
        QCOMPARE(said, notes);
    }

    // A chain of 5,000 columns closed into one cycle ends, without recursion.
    void aLongCycleEnds()
    {
        QList<SiteColumn> columns;
        for (int id = 1; id <= 5000; ++id) {
            SiteColumn column;
            column.id = id;
            column.parent = id == 1 ? 5000 : id - 1;
            columns.append(column);
        }
        QStringList notes;
        const QList<SiteColumn> arranged = ArrangeColumns(columns, &notes);
        QCOMPARE(arranged.size(), 5000);
        QCOMPARE(arranged.last().depth, 4999);
        QCOMPARE(notes.size(), 1);
        QVERIFY(notes.first().startsWith(u"columns 1 → 5000 → 4999 → "_s));
    }

    void parsesFieldsets_data()
    {
        QTest::addColumn<QString>("fieldset");
        QTest::addColumn<QString>("fields");
        QTest::newRow("elements and self-closed") << u"<field:body itemname=\"正文\" autofield=\"0\" type=\"htmltext\" isnull=\"true\">\n"
                                                     u"</field:body>\n<field:price itemname='价格' type='float'/>"_s
                                                  << u"body:正文:htmltext price:价格:float"_s;
        QTest::newRow("no itemname: the name") << u"<field:imgurls type=\"img\"></field:imgurls>"_s << u"imgurls:imgurls:img"_s;
        QTest::newRow("bare value, upper case") << u"<FIELD:size itemname=大小 type=text>"_s << u"size:大小:text"_s;
        QTest::newRow("a name once") << u"<field:a type=\"text\"/><field:a type=\"int\"/>"_s << u"a:a:text"_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void parsesFieldsets()
    {
        QFETCH(QString, fieldset);
        QFETCH(QString, fields);
        QStringList shown;
        for (const SiteField &field : ParseFieldset(fieldset))
            shown.append(u"%1:%2:%3"_s.arg(field.name, field.label, field.type));
        QCOMPARE(shown.join(u' '), fields);
    }
};

QTEST_GUILESS_MAIN(SiteFolderTest)
#include "tst_sitefolder.moc"
