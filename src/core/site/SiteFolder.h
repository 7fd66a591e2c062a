#pragma once
// A DedeCMS site's folder, read as text: where the site's root is, what its settings files say,
// which tags and functions it has, where its templates are, and how its database is reached.
// Nothing is run: the PHP files are read for their single-quoted assignments and their function
// names. Every file is read through ReadFileForRewrite (core/SafeFile.h): a link in the last
// component, a FIFO, a device or a file over kLargestSiteFile is refused unopened.
//
//   ROOT/data/common.inc.php         $cfg_dbtype (mysql unless 'sqlite'), $cfg_dbhost ("host" or
//                                    "host:port"), $cfg_dbname, $cfg_dbuser, $cfg_dbpwd,
//                                    $cfg_dbprefix, $cfg_db_language; marks the root
//   ROOT/data/config.cache.inc.php   $cfg_df_style (the template folder), $cfg_cmspath, ...
//   ROOT/include/common.inc.php      $cfg_soft_lang: the site's charset
//   ROOT/include/taglib/NAME.lib.php one tag each
//   ROOT/include/extend.func.php, ROOT/include/helpers/*.php   "function NAME(" the site defines
//   ROOT/templets/<cfg_df_style>/    the templates
//
// A site is found from a template or folder by walking up to the folder holding
// data/common.inc.php (whoever owns it), from "[site] root=" in the nearest trusted
// .vellumark.ini (relative to that file's folder), or from a folder named outright. The same
// .vellumark.ini may name the database's place: "[database] host= port= user= socket=".
//
// Whether the program may connect to the database by itself: only to a local host or socket, or
// an SQLite file, named in files the user owns (TrustedFile.h); anything else needs the site or
// the database named on the command line (SiteFolder::named) or a confirmation in the window.

#include <QHash>
#include <QString>
#include <QStringList>

// The largest site file read: DedeCMS's own are a few dozen kilobytes.
inline constexpr qint64 kLargestSiteFile = 2 * 1024 * 1024;

// Where a site's database is and how to log in. The password is held for the connection only:
// it is never written, logged or put in a message (describe() leaves it out).
struct DatabaseAddress {
    enum class Kind { MySql, Sqlite };
    Kind kind = Kind::MySql;
    QString host = QStringLiteral("localhost");
    int port = 3306;
    QString socket;     // a local socket, used in place of host and port when set
    QString name;       // the database; for SQLite the file's path
    QString user;
    QString password;
    QString prefix = QStringLiteral("dede_");
    QString language;   // $cfg_db_language: "utf8", "gbk", "latin1", or empty
    QStringList origins; // the files (or "--db") that said where it is

    // A socket, an SQLite file, or localhost / 127.0.0.1 / ::1.
    bool isLocal() const;
    // "mysql dedecms at localhost:3306 as root", "mysql dedecms at socket /run/mysqld/mysqld.sock
    // as root", "sqlite /srv/site/data/dedecms.db": no password.
    QString describe() const;
};

struct SiteFolder {
    QString root;            // absolute, no trailing "/"; empty when no site was found
    QString problem;         // why the site cannot be used at all; empty when its files were read
    QStringList notes;       // what could not be read but leaves the rest usable, a line each
    QString charset;         // "utf-8" or "gbk" from $cfg_soft_lang; empty when not said
    QString style = QStringLiteral("default"); // $cfg_df_style
    QString templateFolder;  // ROOT/templets/<style>, absolute
    QHash<QString, QString> config; // data/config.cache.inc.php's variables, by name ("cfg_cmspath")
    QStringList tags;        // tag names of include/taglib, lower case, sorted
    QStringList functions;   // functions the site's PHP defines, lower case, sorted
    DatabaseAddress database;
    bool named = false;      // the site or database was named on the command line, or the user confirmed it
    // Empty when the files that say where the database is are the user's (TrustedFile.h);
    // otherwise why not, after the file's name.
    QString untrusted;

    bool found() const { return !root.isEmpty(); }
    // Empty when the program may connect to the database by itself; otherwise why not:
    // "the database is on db.example.com, not on this computer", "… is owned by another user".
    QString whyNotConnectByItself() const;
};

// The single-quoted (or double-quoted, without interpolation) assignments "$name = 'value';" of a
// PHP file, by name without "$"; also bare values ("$cfg_cli_time = 8;"). Comments are skipped.
// The bytes are read as UTF-8, or GBK where they are not valid UTF-8.
QHash<QString, QString> ReadPhpAssignments(const QByteArray &bytes);
// The names of the functions a PHP file defines ("function NAME("), lower case, in file order.
QStringList ReadPhpFunctionNames(const QByteArray &bytes);

// The folder holding data/common.inc.php at or above `from` (a file or folder), or empty.
QString FindSiteRoot(const QString &from);

// The site a template or folder lies in: "[site] root=" of the nearest trusted .vellumark.ini,
// else the walk up. Not found: root empty.
SiteFolder FindSite(const QString &from);
// The site in a folder named outright (--site): not found when it has no data/common.inc.php.
SiteFolder ReadSite(const QString &root, bool named);
// The same, the "[database]" overrides taken from the settings file given (the one whose
// "[site] root=" named the site) rather than from the one nearest the root.
SiteFolder ReadSiteWithSettings(const QString &root, bool named, const QString &settingsFile);

// Reads "mysql://USER@HOST[:PORT]/DB?prefix=dede_" or "sqlite:PATH" (--db) into the address,
// which keeps what the text does not say (the password, the language). False, with the problem
// set, when the text is neither.
bool ApplyDatabaseUrl(const QString &url, DatabaseAddress *address, QString *problem);
