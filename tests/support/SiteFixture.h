/*
 * Writes the files and the SQLite databases the site tests read as a site. MakeSiteFolder lays out
 * the folder around a data/common.inc.php text built by MysqlCommon or SqliteCommon.
 * MakeSqliteDatabase creates the arctype, channeltype and sysconfig tables and fills them as Rows
 * selects, and MakeRenderDatabase calls it for the small site and then adds URL columns, archives
 * and add tables. Each database function opens a connection of its own name, closes and removes it
 * before returning, so a path can be made again. ColumnLines prints a SiteStructure in the form
 * kSmallTree holds.
 */
#pragma once
// A DedeCMS site's folder and an SQLite database for it, written by the site tests themselves
// from what a site holds (no file of DedeCMS's): the same small site as the MariaDB fixture
// (tests/site/mariadb_fixture.sh), a site whose reid has a cycle, a site of 5,000 columns and
// 50 models, and one without its arctype table. Header-only, on Qt Core and Qt SQL.

#include "core/site/SiteStructure.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace sitefixture {

// data/common.inc.php for a MySQL site, as the installer writes it.
inline QByteArray MysqlCommon(const QByteArray &database, const QByteArray &user, const QByteArray &password,
                              const QByteArray &language = "utf8", const QByteArray &host = "localhost")
{
    // Each setting is one line of the form $cfg_x = '…'; the table prefix is always dede_ and only
    // the five arguments vary.
    return "<?php\n//database\n$cfg_dbhost = '" + host + "';\n$cfg_dbname = '" + database + "';\n$cfg_dbuser = '" + user
        + "';\n$cfg_dbpwd = '" + password + "';\n$cfg_dbprefix = 'dede_';\n$cfg_db_language = '" + language + "';\n?>\n";
}

inline QByteArray SqliteCommon(const QByteArray &database)
{
    // Host, user and password stay empty; only the database file name varies, and cfg_dbtype marks
    // the database as SQLite.
    return "<?php\n$cfg_dbtype = 'sqlite';\n$cfg_dbhost = '';\n$cfg_dbname = '" + database
        + "';\n$cfg_dbuser = '';\n$cfg_dbpwd = '';\n$cfg_dbprefix = 'dede_';\n$cfg_db_language = 'utf8';\n?>\n";
}

// The site's folder: its settings files, three tag libraries (arclist, channel and the site's
// own mytypes), two functions of its own (MyCut, my_date) and a helper (GetDateMK), and the
// template folder templets/default with index.htm and head.htm.
inline void MakeSiteFolder(const QString &root, const QByteArray &common, const QByteArray &softLang = "utf-8")
{
    QDir dir(root);
    // mkpath creates missing parents too, so "include/taglib" also makes include.
    for (const char *folder : {"data", "include/taglib", "include/helpers", "templets/default"})
        dir.mkpath(QString::fromLatin1(folder));
    writeAll(dir.filePath(QStringLiteral("data/common.inc.php")), common);
    writeAll(dir.filePath(QStringLiteral("data/config.cache.inc.php")),
             "<?php\n$cfg_basehost = 'http://www.example.invalid';\n$cfg_cmspath = '';\n$cfg_df_style = 'default';\n"
             "$cfg_cli_time = '8';\n$cfg_shop_phone = '010-1234';\n");
    writeAll(dir.filePath(QStringLiteral("include/common.inc.php")),
             "<?php\ndefine('DEDEINC', __DIR__);\n$cfg_soft_lang = '" + softLang + "';\n$cfg_version = 'V57_UTF8_SP2';\n");
    // Each tag library is a PHP file holding only its opening tag, named after the tag, e.g.
    // include/taglib/arclist.lib.php.
    for (const char *tag : {"arclist", "channel", "mytypes"})
        writeAll(dir.filePath(QStringLiteral("include/taglib/%1.lib.php").arg(QString::fromLatin1(tag))), "<?php\n");
    // my_date is declared with &, returning by reference, so the file holds both forms of function
    // declaration.
    writeAll(dir.filePath(QStringLiteral("include/extend.func.php")),
             "<?php\n// the site's own\nfunction MyCut($s, $n = 10)\n{\n    return $s;\n}\nfunction &my_date($t) { return $t; }\n");
    writeAll(dir.filePath(QStringLiteral("include/helpers/time.helper.php")), "<?php\nfunction GetDateMK($mktime) {}\n");
    writeAll(dir.filePath(QStringLiteral("templets/default/head.htm")), "<div>head</div>\n");
    // index.htm includes head.htm, which gives the template folder one include to follow.
    writeAll(dir.filePath(QStringLiteral("templets/default/index.htm")), "{dede:include filename='head.htm'/}\n");
}

// Small is the five-column site; Cycle adds four columns whose parents form a loop; Big is 5,000
// columns over 50 models; NoArctype fills the small site, then drops its arctype table.
enum class Rows { Small, Cycle, Big, NoArctype };

// The SQLite database at `path`, made anew with the rows asked for.
inline void MakeSqliteDatabase(const QString &path, Rows rows)
{
    // The old file goes first, so the CREATE TABLE statements never meet tables already there.
    QFile::remove(path);
    // The connection name carries the path, so fixtures for different paths keep separate
    // connections.
    const QString name = QStringLiteral("fixture-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot make %s", qUtf8Printable(path));
        QSqlQuery query(db);
        // A failing statement stops the test program, printing the SQL and the driver's error.
        const auto run = [&query](const QString &sql) {
            if (!query.exec(sql))
                qFatal("%s: %s", qUtf8Printable(sql), qUtf8Printable(query.lastError().text()));
        };
        run(QStringLiteral("CREATE TABLE dede_arctype (id INTEGER PRIMARY KEY, reid INTEGER NOT NULL DEFAULT 0, "
                           "topid INTEGER NOT NULL DEFAULT 0, sortrank INTEGER NOT NULL DEFAULT 50, typename TEXT NOT NULL DEFAULT '', "
                           "typedir TEXT NOT NULL DEFAULT '', channeltype INTEGER NOT NULL DEFAULT 1, ispart INTEGER NOT NULL DEFAULT 0, "
                           "ishidden INTEGER NOT NULL DEFAULT 0)"));
        run(QStringLiteral("CREATE TABLE dede_channeltype (id INTEGER PRIMARY KEY, nid TEXT, typename TEXT, addtable TEXT, fieldset TEXT)"));
        run(QStringLiteral("CREATE TABLE dede_sysconfig (aid INTEGER PRIMARY KEY, varname TEXT, value TEXT)"));
        // All inserts share one transaction, which keeps the 5,000-row case from committing each
        // row by itself.
        run(QStringLiteral("BEGIN"));
        // Arguments in order: id, reid (parent), sortrank, typename, channeltype (model), ispart,
        // ishidden; topid is always 0 and typedir is {cmspath}/a/c plus the id, e.g.
        // {cmspath}/a/c3.
        const auto column = [&](int id, int reid, int rank, const QString &typeName, int model, int part, int hidden) {
            query.prepare(QStringLiteral("INSERT INTO dede_arctype (id, reid, topid, sortrank, typename, typedir, channeltype, ispart, ishidden) "
                                         "VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?)"));
            for (const QVariant &value : {QVariant(id), QVariant(reid), QVariant(rank), QVariant(typeName),
                                          QVariant(QStringLiteral("{cmspath}/a/c%1").arg(id)), QVariant(model), QVariant(part),
                                          QVariant(hidden)})
                query.addBindValue(value);
            if (!query.exec())
                qFatal("%s", qUtf8Printable(query.lastError().text()));
        };
        // The add table is dede_addon plus the nid, except for image, which becomes
        // dede_addonimages; article gives dede_addonarticle.
        const auto model = [&](int id, const QString &nid, const QString &typeName, const QString &fieldset) {
            query.prepare(QStringLiteral("INSERT INTO dede_channeltype (id, nid, typename, addtable, fieldset) VALUES (?, ?, ?, ?, ?)"));
            for (const QVariant &value : {QVariant(id), QVariant(nid), QVariant(typeName),
                                          QVariant(QStringLiteral("dede_addon") + (nid == QStringLiteral("image") ? QStringLiteral("images") : nid)),
                                          QVariant(fieldset)})
                query.addBindValue(value);
            if (!query.exec())
                qFatal("%s", qUtf8Printable(query.lastError().text()));
        };
        if (rows == Rows::Big) {
            // Ids 1–50 are top level; 51–500 go under 1–50 in turn (51 under 1, 100 under 50);
            // 501–5000 go under id − 450 (501 under 51, 951 under 501), so every 450 ids add a
            // level. Models cycle 1–50 and sortrank runs 0–6.
            for (int i = 1; i <= 5000; ++i)
                column(i, i <= 50 ? 0 : i <= 500 ? (i - 1) % 50 + 1 : i - 450, i % 7, QStringLiteral("栏目%1").arg(i), (i - 1) % 50 + 1, 0, 0);
            for (int i = 1; i <= 50; ++i) {
                QStringList fields;
                // Each model gets twenty text fields, f1 to f20, one per line of its fieldset.
                for (int j = 1; j <= 20; ++j)
                    fields.append(QStringLiteral("<field:f%1 itemname=\"字段%1\" type=\"text\"></field:f%1>").arg(j));
                model(i, QStringLiteral("model%1").arg(i), QStringLiteral("模型%1").arg(i), fields.join(u'\n'));
            }
        } else {
            // The ispart values give the kinds in kSmallTree: 1 is a cover, 2 a link, 0 a list;
            // sortrank orders siblings, so top level reads 1, 5, 4 and under 1 column 3 (rank 1)
            // comes before 2 (rank 2).
            column(1, 0, 1, QStringLiteral("新闻中心"), 1, 1, 0);
            column(2, 1, 2, QStringLiteral("公司动态"), 1, 0, 0);
            column(3, 1, 1, QStringLiteral("内部通知"), 1, 0, 1);
            column(4, 0, 3, QStringLiteral("友情链接"), 1, 2, 0);
            column(5, 0, 2, QStringLiteral("产品展示"), 2, 0, 0);
            if (rows == Rows::Cycle) {
                // 7 → 8 → 9 → 7, with 10 below 8.
                column(7, 9, 1, QStringLiteral("甲"), 1, 0, 0);
                column(8, 7, 1, QStringLiteral("乙"), 1, 0, 0);
                column(9, 8, 1, QStringLiteral("丙"), 1, 0, 0);
                // Column 10 hangs under 8, so it can be reached only through the loop.
                column(10, 8, 2, QStringLiteral("丁"), 1, 0, 0);
            }
            model(1, QStringLiteral("article"), QStringLiteral("普通文章"),
                  QStringLiteral("<field:body itemname=\"正文\" type=\"htmltext\" islist=\"1\" default=\"\"></field:body>\n"
                                 "<field:author itemname=\"作者\" type=\"text\"/>"));
            model(2, QStringLiteral("image"), QStringLiteral("图片集"),
                  QStringLiteral("<field:imgurls type=\"img\" islist=\"1\"></field:imgurls>"));
            // The sysconfig rows exist only in the non-Big sites; the Big site's sysconfig table
            // stays empty.
            run(QStringLiteral("INSERT INTO dede_sysconfig (aid, varname, value) VALUES (1, 'cfg_webname', '我的网站'), (2, 'cfg_tel', '010-1234')"));
        }
        // A failed insert has already stopped the program, so COMMIT is reached only when every
        // row went in.
        run(QStringLiteral("COMMIT"));
        // The drop comes after the commit, so the model and config rows of NoArctype remain while
        // its columns vanish with the table.
        if (rows == Rows::NoArctype)
            run(QStringLiteral("DROP TABLE dede_arctype"));
        db.close();
    }
    // Removing the connection frees the name, so the same path can be made again later in the run.
    QSqlDatabase::removeDatabase(name);
}

// The small site with what its pages show: the columns' URL rules (isdefault, defaultname,
// namerule, namerule2, …), archives in three columns with flags, colours, litpics, a money
// archive, one awaiting review and one with a file name of its own, their arctiny rows, and
// the add tables of both models. Times are Unix times (1700000000 is 2023-11-15 06:13:20 at
// UTC+8). The same rows go to DedeCMS's own tables for comparing its rendering.
inline void MakeRenderDatabase(const QString &path)
{
    // The small site is built first and then extended; the new connection name keeps clear of the
    // one MakeSqliteDatabase has just removed.
    MakeSqliteDatabase(path, Rows::Small);
    const QString name = QStringLiteral("fixture-render-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open %s", qUtf8Printable(path));
        QSqlQuery query(db);
        const auto run = [&query](const QString &sql) {
            if (!query.exec(sql))
                qFatal("%s: %s", qUtf8Printable(sql), qUtf8Printable(query.lastError().text()));
        };
        // Adding a NOT NULL column with a default fills the five existing rows with it, so each
        // column starts with namerule {typedir}/{Y}/{M}{D}/{aid}.html and namerule2
        // {typedir}/list_{tid}_{page}.html.
        for (const char *column : {"isdefault INTEGER NOT NULL DEFAULT 0", "defaultname TEXT NOT NULL DEFAULT 'index.html'",
                                   "namerule TEXT NOT NULL DEFAULT '{typedir}/{Y}/{M}{D}/{aid}.html'",
                                   "namerule2 TEXT NOT NULL DEFAULT '{typedir}/list_{tid}_{page}.html'",
                                   "moresite INTEGER NOT NULL DEFAULT 0", "siteurl TEXT NOT NULL DEFAULT ''",
                                   "sitepath TEXT NOT NULL DEFAULT ''", "corank INTEGER NOT NULL DEFAULT 0",
                                   "description TEXT NOT NULL DEFAULT ''"})
            run(QStringLiteral("ALTER TABLE dede_arctype ADD COLUMN ") + QString::fromLatin1(column));
        // Only column 1, the cover, gets isdefault 1.
        run(QStringLiteral("UPDATE dede_arctype SET isdefault = 1 WHERE id = 1"));
        // Column 4, the link column, gets a full address in place of its {cmspath} folder.
        run(QStringLiteral("UPDATE dede_arctype SET typedir = 'http://links.example.invalid' WHERE id = 4"));
        // dede_archives carries every listed field with a default, so the inserts below name only
        // the fields the rows vary.
        run(QStringLiteral(
            "CREATE TABLE dede_archives (id INTEGER PRIMARY KEY, typeid INTEGER NOT NULL DEFAULT 0, typeid2 TEXT NOT NULL DEFAULT '0', "
            "sortrank INTEGER NOT NULL DEFAULT 0, flag TEXT, ismake INTEGER NOT NULL DEFAULT 0, channel INTEGER NOT NULL DEFAULT 1, "
            "arcrank INTEGER NOT NULL DEFAULT 0, click INTEGER NOT NULL DEFAULT 0, money INTEGER NOT NULL DEFAULT 0, "
            "title TEXT NOT NULL DEFAULT '', shorttitle TEXT NOT NULL DEFAULT '', color TEXT NOT NULL DEFAULT '', "
            "writer TEXT NOT NULL DEFAULT '', source TEXT NOT NULL DEFAULT '', litpic TEXT NOT NULL DEFAULT '', "
            "pubdate INTEGER NOT NULL DEFAULT 0, senddate INTEGER NOT NULL DEFAULT 0, mid INTEGER NOT NULL DEFAULT 1, "
            "keywords TEXT NOT NULL DEFAULT '', lastpost INTEGER NOT NULL DEFAULT 0, scores INTEGER NOT NULL DEFAULT 0, "
            "goodpost INTEGER NOT NULL DEFAULT 0, badpost INTEGER NOT NULL DEFAULT 0, voteid INTEGER NOT NULL DEFAULT 0, "
            "notpost INTEGER NOT NULL DEFAULT 0, description TEXT NOT NULL DEFAULT '', filename TEXT NOT NULL DEFAULT '', "
            "dutyadmin INTEGER NOT NULL DEFAULT 0, tackid INTEGER NOT NULL DEFAULT 0, mtype INTEGER NOT NULL DEFAULT 0, "
            "weight INTEGER NOT NULL DEFAULT 0)"));
        run(QStringLiteral("CREATE TABLE dede_arctiny (id INTEGER PRIMARY KEY, typeid INTEGER NOT NULL DEFAULT 0, "
                           "typeid2 TEXT NOT NULL DEFAULT '0', arcrank INTEGER NOT NULL DEFAULT 0, channel INTEGER NOT NULL DEFAULT 1, "
                           "senddate INTEGER NOT NULL DEFAULT 0, sortrank INTEGER NOT NULL DEFAULT 0, mid INTEGER NOT NULL DEFAULT 1)"));
        run(QStringLiteral("CREATE TABLE dede_addonarticle (aid INTEGER PRIMARY KEY, typeid INTEGER NOT NULL DEFAULT 0, body TEXT, "
                           "redirecturl TEXT NOT NULL DEFAULT '', templet TEXT NOT NULL DEFAULT '', userip TEXT NOT NULL DEFAULT '', "
                           "author TEXT NOT NULL DEFAULT '')"));
        run(QStringLiteral("CREATE TABLE dede_addonimages (aid INTEGER PRIMARY KEY, typeid INTEGER NOT NULL DEFAULT 0, "
                           "pagestyle INTEGER NOT NULL DEFAULT 1, maxwidth INTEGER NOT NULL DEFAULT 0, imgurls TEXT, "
                           "row INTEGER NOT NULL DEFAULT 0, col INTEGER NOT NULL DEFAULT 0, isrm INTEGER NOT NULL DEFAULT 0, "
                           "ddmaxwidth INTEGER NOT NULL DEFAULT 0, pagepicnum INTEGER NOT NULL DEFAULT 0, "
                           "templet TEXT NOT NULL DEFAULT '', userip TEXT NOT NULL DEFAULT '', redirecturl TEXT NOT NULL DEFAULT '', body TEXT)"));
        // The initializer order is id, typeId, channel, arcrank, ismake, money, click, time, then
        // the texts flag, title, color, litpic, description, filename, keywords, body.
        struct Archive {
            int id, typeId, channel, arcrank, ismake, money, click;
            qint64 time;
            const char *flag, *title, *color, *litpic, *description, *filename, *keywords, *body;
        };
        // Archive 4 has arcrank -1, 6 has money 10, 7 has a filename of its own, 5 is in the image
        // model (channel 2), and 1 and 5 carry litpics; archives 1, 2, 4, 6 and 7 are in column 2.
        const Archive archives[] = {
            {1, 2, 1, 0, 1, 0, 10, 1700000000, "h,c", "公司年会圆满结束，员工共庆新的一年", "", "/uploads/a1.jpg",
             "<p>年会在北京举行&amp;圆满结束。</p>", "", "年会,公司", "<p>正文<b>一</b></p>"},
            {2, 2, 1, 0, 1, 0, 50, 1700086400, "c,b", "Quarterly results & outlook", "#FF0000", "",
             "Results <b>up</b> 5% &amp; more", "", "results", "<p>two</p>"},
            {3, 3, 1, 0, 1, 0, 5, 1700172800, "h", "内部通知：放假安排", "", "-", "放假", "", "", "<p>three</p>"},
            {4, 2, 1, -1, 1, 0, 99, 1700200000, "h,p", "待审核的文章", "", "", "", "", "", "<p>four</p>"},
            {5, 5, 2, 0, 1, 0, 30, 1700259200, "p,f", "新产品发布会", "", "/uploads/p5.jpg", "新品", "", "产品", "/uploads/p5-1.jpg"},
            {6, 2, 1, 0, 1, 10, 1, 1700345600, "", "付费阅读文章", "", "", "付费", "", "", "<p>six</p>"},
            {7, 2, 1, 0, 1, 0, 7, 1700432000, "h", "A very long English title that will be cut somewhere", "", "",
             "long", "custom-page", "", "<p>seven</p>"},
        };
        // One transaction covers the three inserts of every archive.
        run(QStringLiteral("BEGIN"));
        for (const Archive &a : archives) {
            query.prepare(QStringLiteral(
                "INSERT INTO dede_archives (id, typeid, sortrank, flag, ismake, channel, arcrank, click, money, title, color, "
                "litpic, pubdate, senddate, keywords, description, filename) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            // The one time fills sortrank, pubdate and senddate alike; archive 1 gets 1700000000
            // in all three.
            for (const QVariant &value :
                 {QVariant(a.id), QVariant(a.typeId), QVariant(a.time), QVariant(QString::fromUtf8(a.flag)), QVariant(a.ismake),
                  QVariant(a.channel), QVariant(a.arcrank), QVariant(a.click), QVariant(a.money), QVariant(QString::fromUtf8(a.title)),
                  QVariant(QString::fromUtf8(a.color)), QVariant(QString::fromUtf8(a.litpic)), QVariant(a.time), QVariant(a.time),
                  QVariant(QString::fromUtf8(a.keywords)), QVariant(QString::fromUtf8(a.description)), QVariant(QString::fromUtf8(a.filename))})
                query.addBindValue(value);
            if (!query.exec())
                qFatal("%s", qUtf8Printable(query.lastError().text()));
            // Each archive gets an arctiny row with the same id, column, arcrank, channel and
            // time.
            query.prepare(QStringLiteral("INSERT INTO dede_arctiny (id, typeid, arcrank, channel, senddate, sortrank) VALUES (?, ?, ?, ?, ?, ?)"));
            for (const QVariant &value : {QVariant(a.id), QVariant(a.typeId), QVariant(a.arcrank), QVariant(a.channel), QVariant(a.time), QVariant(a.time)})
                query.addBindValue(value);
            if (!query.exec())
                qFatal("%s", qUtf8Printable(query.lastError().text()));
            // body goes to imgurls for channel 2 and to body otherwise, so archive 5's
            // "/uploads/p5-1.jpg" lands in dede_addonimages.
            query.prepare(a.channel == 2 ? QStringLiteral("INSERT INTO dede_addonimages (aid, typeid, imgurls) VALUES (?, ?, ?)")
                                         : QStringLiteral("INSERT INTO dede_addonarticle (aid, typeid, body) VALUES (?, ?, ?)"));
            for (const QVariant &value : {QVariant(a.id), QVariant(a.typeId), QVariant(QString::fromUtf8(a.body))})
                query.addBindValue(value);
            if (!query.exec())
                qFatal("%s", qUtf8Printable(query.lastError().text()));
        }
        // Only archive 1 gets an author; the others keep the empty default.
        run(QStringLiteral("UPDATE dede_addonarticle SET author = '张三' WHERE aid = 1"));
        run(QStringLiteral("COMMIT"));
        db.close();
    }
    // Called after the block, once db and query no longer exist.
    QSqlDatabase::removeDatabase(name);
}

// The column tree as lines: the id, name, model id and kind, "hidden" when hidden, indented by
// depth.
inline QString ColumnLines(const SiteStructure &structure)
{
    QString text;
    for (const SiteColumn &column : structure.columns) {
        // A kind that is neither Cover nor Link prints as list.
        const char *kind = column.kind == SiteColumn::Kind::Cover ? "cover" : column.kind == SiteColumn::Kind::Link ? "link" : "list";
        // Indentation is two spaces per depth, and " hidden" is added only for hidden columns;
        // column 3 at depth 1 prints "  3 内部通知 model=1 list hidden".
        text += QString(column.depth * 2, u' ') + QStringLiteral("%1 %2 model=%3 %4%5\n")
                    .arg(column.id)
                    .arg(column.name)
                    .arg(column.model)
                    .arg(QString::fromLatin1(kind), column.hidden ? QStringLiteral(" hidden") : QString());
    }
    return text;
}

// The small site's tree, as ColumnLines writes it.
inline const QString kSmallTree = QStringLiteral(
    "1 新闻中心 model=1 cover\n"
    "  3 内部通知 model=1 list hidden\n"
    "  2 公司动态 model=1 list\n"
    "5 产品展示 model=2 list\n"
    "4 友情链接 model=1 link\n");

} // namespace sitefixture
