#pragma once
// Reads a DedeCMS site's structure from its database, read-only, with Qt SQL: QMYSQL for a MySQL
// or MariaDB site, QSQLITE for an SQLite one ($cfg_dbtype='sqlite', data/<dbname>.db).
//
// Each read makes its own connection under a name no other has, uses it and removes it on the
// thread that reads; LoadSiteDatabase does that on a thread of its own, so that nobody waits on
// the network. MySQL connections time out (MYSQL_OPT_CONNECT_TIMEOUT=3, MYSQL_OPT_READ_TIMEOUT=5;
// UNIX_SOCKET for a local socket); SQLite files are opened read-only. Only SELECTs are sent,
// their statements prepared (the table prefix, which cannot be bound, must be letters, digits
// and "_"); "SET SESSION TRANSACTION READ ONLY" is tried first, and a server without it (MySQL
// 5.5) is no failure. The connection's character set is left as the driver sets it (utf8mb4):
// no SET NAMES. A latin1 table holding the bytes of another charset (a GBK site whose
// $cfg_db_language is latin1) is read with CAST(col AS BINARY) and decoded in the site's charset.
//
// Every failure is one message naming what failed: the server not reached or not answering,
// the user refused, the database or a table missing. The password is in none of them.

#include "core/site/SiteFolder.h"
#include "core/site/SiteStructure.h"

#include <QFuture>
#include <QString>

struct SiteDatabaseContent {
    bool reached = false; // connected (what was read, and what failed after, are below)
    QString problem;      // what failed, in English; empty when all was read
    QStringList notes;    // what was read with a remark (a cycle mended, no read-only session)
    SiteStructure structure;
};

// Reads on the calling thread. `siteCharset` ("utf-8" or "gbk") decodes text read as bytes.
SiteDatabaseContent ReadSiteDatabase(const DatabaseAddress &address, const QString &siteCharset);

// The same on a thread of its own; the future has one result. The thread ends by itself: a
// program that quits meanwhile does not wait for it.
QFuture<SiteDatabaseContent> LoadSiteDatabase(const DatabaseAddress &address, const QString &siteCharset);

// The SQL drivers Qt has here, for a message that names a missing one.
bool SiteDatabaseDriverAvailable(DatabaseAddress::Kind kind);
