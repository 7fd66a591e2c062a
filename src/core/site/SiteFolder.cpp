/*
 * Reads a PHP site's folder as plain text and gathers what the rest of the program needs: the
 * root, settings, charset, template folder, tag and function names, and where the database is.
 * ReadSiteWithSettings reads the PHP files in a fixed order through readSiteFile and
 * ReadPhpAssignments. It then lays the nearest settings file's "[database]" overrides and the
 * environment on top, so later sources win. FindSite picks the root (a settings file's "[site]
 * root=" first, else a walk up) before calling it. ApplyDatabaseUrl lets a command-line address
 * replace what the files said.
 */
#include "core/site/SiteFolder.h"

#include "core/CheckSettings.h"
#include "core/IniFile.h"
#include "core/SafeFile.h"
#include "core/TrustedFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Decodes the bytes as strict UTF-8 if they are valid UTF-8, otherwise as GB18030 when that codec
// exists, otherwise as Latin-1, so some text always comes back.
QString textOf(const QByteArray &bytes)
{
    // Stateless, so an error in one call is not carried into any other decode, and hasError
    // reflects only these bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gbk("GB18030", QStringDecoder::Flag::Stateless);
    return gbk.isValid() ? gbk.decode(bytes) : QString::fromLatin1(bytes);
}

bool isNameStart(QChar c)
{
    // Any code unit at or above 0x80 counts as a letter, so identifiers holding non-ASCII
    // characters are read whole.
    return c == u'_' || (c.unicode() < 128 && c.isLetter()) || c.unicode() >= 0x80;
}

bool isNamePart(QChar c)
{
    return isNameStart(c) || (c.unicode() < 128 && c.isDigit());
}

// A site file's bytes, or the problem after its name ("is a FIFO", "is missing").
QByteArray readSiteFile(const QString &path, QString *problem)
{
    // Size-capped read. Missing files, links, FIFOs and oversized files come back as a problem
    // rather than bytes.
    const ReadFileForRewrite file = ReadFileForRewrite::read(path, kLargestSiteFile);
    if (!file.ok()) {
        *problem = file.problemKind() == ReadFileForRewrite::Problem::Missing ? u"is missing"_s : file.problem();
        return {};
    }
    // Cleared on success because callers reuse one problem string across reads and test it for
    // emptiness.
    problem->clear();
    return file.bytes();
}

QString joined(const QString &folder, const QString &name)
{
    // Avoids a doubled slash when the folder is "/" or already ends in one.
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString clean(const QString &path)
{
    // Absolute and without "." or ".." parts, so the walk up in FindSiteRoot can compare a folder
    // with its parent.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// "[database]" overrides and "[site] root=" of the nearest trusted settings file.
struct SiteSettings {
    // The settings file found, or empty when none is found; the other fields stay empty or default
    // then.
    QString file;
    // The absolute, cleaned site root from "[site] root=", resolved against the settings file's
    // own folder.
    QString root;
    IniFile ini;
};

// Finds the nearest settings file from the folder and reads it. An unreadable or over-limit file
// yields the file name with an empty root and ini, so no override is applied.
SiteSettings nearestSettings(const QString &folder)
{
    SiteSettings settings;
    settings.file = FindSettingsFile(folder);
    if (settings.file.isEmpty())
        return settings;
    QString problem;
    settings.ini = ReadIniFile(settings.file, IniLimits{.largestFile = kLargestSettingsFile}, &problem);
    if (!problem.isEmpty())
        return settings;
    // "[site] root=../site" in /home/u/.vellumark.ini becomes /home/site; a blank value leaves
    // root empty.
    const QString root = settings.ini.string(u"site/root"_s).value_or(QString()).trimmed();
    if (!root.isEmpty())
        settings.root = QDir::cleanPath(QDir(QFileInfo(settings.file).absolutePath()).absoluteFilePath(root));
    return settings;
}

void applyDatabaseSettings(const IniFile &ini, const QString &file, DatabaseAddress *address, QStringList *notes)
{
    // Set only when some key took effect, so the settings file is listed in origins only when it
    // actually changed the address.
    bool used = false;
    if (const auto host = ini.string(u"database/host"_s); host && !host->trimmed().isEmpty()) {
        address->host = host->trimmed();
        used = true;
    }
    if (const auto port = ini.string(u"database/port"_s); port && !port->trimmed().isEmpty()) {
        bool ok = false;
        const int number = port->trimmed().toInt(&ok);
        // A port outside 1–65535 or not a number is reported in notes and the earlier port is
        // kept.
        if (ok && number > 0 && number < 65536) {
            address->port = number;
            used = true;
        } else {
            notes->append(u"%1: [database] port=%2 is no port number"_s.arg(file, *port));
        }
    }
    if (const auto user = ini.string(u"database/user"_s); user && !user->trimmed().isEmpty()) {
        address->user = user->trimmed();
        used = true;
    }
    if (const auto socket = ini.string(u"database/socket"_s); socket && !socket->trimmed().isEmpty()) {
        // A relative socket path is taken from the settings file's folder, not the current
        // directory.
        address->socket = QDir(QFileInfo(file).absolutePath()).absoluteFilePath(socket->trimmed());
        used = true;
    }
    if (used)
        address->origins.append(file);
}

// What data/common.inc.php says of the database.
void readDatabaseAddress(const QHash<QString, QString> &values, const QString &root, DatabaseAddress *address)
{
    // Any type other than "sqlite", including an empty one, is treated as MySQL.
    const QString type = values.value(u"cfg_dbtype"_s).trimmed().toLower();
    address->kind = type == u"sqlite" ? DatabaseAddress::Kind::Sqlite : DatabaseAddress::Kind::MySql;
    address->name = values.value(u"cfg_dbname"_s);
    address->user = values.value(u"cfg_dbuser"_s);
    address->password = values.value(u"cfg_dbpwd"_s);
    // Checked with contains so that an empty prefix in the file still replaces the default.
    if (values.contains(u"cfg_dbprefix"_s))
        address->prefix = values.value(u"cfg_dbprefix"_s);
    address->language = values.value(u"cfg_db_language"_s).trimmed().toLower();
    // An empty host falls back to "localhost", which later lets the environment supply a socket.
    QString host = values.value(u"cfg_dbhost"_s).trimmed();
    if (host.isEmpty())
        host = u"localhost"_s;
    // "host:port"; a bracketed IPv6 address keeps its colons.
    const qsizetype colon = host.lastIndexOf(u':');
    const bool bracketed = host.startsWith(u'[');
    // Splits only when the host holds exactly one colon, not at its start and not inside brackets.
    // "db:3307" gives host "db" and port 3307, while "::1" and "[::1]:3307" are left whole.
    if (colon > 0 && (!bracketed || host.lastIndexOf(u']') < colon) && host.indexOf(u':') == colon) {
        bool ok = false;
        const int port = host.mid(colon + 1).toInt(&ok);
        if (ok && port > 0 && port < 65536)
            address->port = port;
        // The host is cut at the colon even when the port part is not a valid port, e.g. "db:x"
        // gives "db" with the earlier port.
        host.truncate(colon);
    }
    address->host = host;
    // For SQLite the database name becomes a file path: name "site" under root /srv/a gives
    // /srv/a/data/site.db.
    if (address->kind == DatabaseAddress::Kind::Sqlite)
        address->name = joined(root, u"data/"_s + address->name + u".db"_s);
}

} // namespace

bool DatabaseAddress::isLocal() const
{
    // A socket counts as local whatever the host says.
    if (kind == Kind::Sqlite || !socket.isEmpty())
        return true;
    const QString h = host.toLower();
    // Compared in lower case, so "LOCALHOST" is local too; other names, even ones resolving to
    // this computer, are not.
    return h == u"localhost" || h == u"127.0.0.1" || h == u"::1" || h == u"[::1]";
}

QString DatabaseAddress::describe() const
{
    if (kind == Kind::Sqlite)
        return u"sqlite "_s + name;
    // Shows the socket in place of host and port when one is set; the password never appears.
    const QString place = socket.isEmpty() ? u"%1:%2"_s.arg(host).arg(port) : u"socket "_s + socket;
    return u"mysql %1 at %2 as %3"_s.arg(name, place, user);
}

QString SiteFolder::whyNotConnectByItself() const
{
    // Naming the site on the command line or confirming it overrides both the trust and the
    // location checks.
    if (named)
        return {};
    // The trust reason is reported before the location one, so an untrusted local file still
    // blocks.
    if (!untrusted.isEmpty())
        return untrusted;
    if (!database.isLocal())
        return u"the database is on %1, not on this computer"_s.arg(database.host);
    return {};
}

QHash<QString, QString> ReadPhpAssignments(const QByteArray &bytes)
{
    // Scans the text once, left to right, keeping the last value seen for each name since insert
    // replaces.
    const QString text = textOf(bytes);
    QHash<QString, QString> values;
    const qsizetype size = text.size();
    qsizetype i = 0;
    // Shared cursor i is advanced in place by every branch below.
    const auto skipSpace = [&] {
        while (i < size && text[i].isSpace())
            ++i;
    };
    while (i < size) {
        const QChar c = text[i];
        // Comments and strings outside assignments are passed over whole.
        if (c == u'/' && i + 1 < size && text[i + 1] == u'/') {
            while (i < size && text[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'#') {
            while (i < size && text[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < size && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(u"*/"_s, i + 2);
            i = end < 0 ? size : end + 2;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            // Skips a whole string literal so a "$name" inside it is not taken as an assignment; a
            // backslash skips the character after it.
            ++i;
            while (i < size && text[i] != c)
                i += text[i] == u'\\' ? 2 : 1;
            ++i;
            continue;
        }
        // Anything that is not "$" followed by a name start is stepped over one character at a
        // time.
        if (c != u'$' || i + 1 >= size || !isNameStart(text[i + 1])) {
            ++i;
            continue;
        }
        qsizetype start = ++i;
        while (i < size && isNamePart(text[i]))
            ++i;
        const QString name = text.sliced(start, i - start);
        skipSpace();
        // "==" is a comparison, not an assignment, and is skipped; the scan resumes at the
        // character after the name.
        if (i >= size || text[i] != u'=' || (i + 1 < size && text[i + 1] == u'='))
            continue;
        ++i;
        skipSpace();
        if (i >= size)
            break;
        const QChar quote = text[i];
        if (quote == u'\'' || quote == u'"') {
            QString value;
            ++i;
            bool closed = false;
            while (i < size) {
                const QChar d = text[i];
                if (d == quote) {
                    closed = true;
                    ++i;
                    break;
                }
                if (d == u'\\' && i + 1 < size && (text[i + 1] == quote || text[i + 1] == u'\\')) {
                    value += text[i + 1];
                    i += 2;
                    continue;
                }
                value += d;
                ++i;
            }
            skipSpace();
            // Only a whole string assigned: "'a' . $b" is no value to read.
            if (closed && i < size && text[i] == u';')
                values.insert(name, value);
            continue;
        }
        start = i;
        // Bare values are names, digits, dots and dashes: "8", "true", "1.5"; anything else such
        // as a function call ends the value.
        while (i < size && (isNamePart(text[i]) || text[i] == u'.' || text[i] == u'-'))
            ++i;
        const QString bare = text.sliced(start, i - start);
        skipSpace();
        // A bare value counts only when it is followed by ";", so "$a = b . 'c';" records nothing.
        if (!bare.isEmpty() && i < size && text[i] == u';')
            values.insert(name, bare);
    }
    return values;
}

QStringList ReadPhpFunctionNames(const QByteArray &bytes)
{
    // The optional "&" admits functions returning by reference; the name is matched
    // case-insensitively by lowering it below.
    static const QRegularExpression definition(u"\\bfunction\\s+&?\\s*([A-Za-z_\\x{80}-\\x{ffff}][A-Za-z0-9_\\x{80}-\\x{ffff}]*)\\s*\\("_s);
    QStringList names;
    // Latin-1 maps each byte to one character, so non-ASCII bytes in names fall into the 0x80–0xff
    // range the pattern accepts.
    const QString text = QString::fromLatin1(bytes);
    for (auto match = definition.globalMatch(text); match.hasNext();)
        names.append(match.next().captured(1).toLower());
    return names;
}

QString FindSiteRoot(const QString &from)
{
    QFileInfo start(from.isEmpty() ? u"."_s : from);
    QString dir = clean(start.isDir() ? start.absoluteFilePath() : start.absolutePath());
    for (;;) {
        const QFileInfo marker(joined(dir, u"data/common.inc.php"_s));
        // A symbolic link counts even when its target is missing, so a linked marker file still
        // marks the root.
        if (marker.exists() || marker.isSymLink())
            return dir;
        const QString parent = QFileInfo(dir).absolutePath();
        // Stops at the filesystem root, where the parent of a folder is itself.
        if (parent == dir || dir == u"/")
            return {};
        dir = parent;
    }
}

SiteFolder ReadSite(const QString &rootGiven, bool named)
{
    return ReadSiteWithSettings(rootGiven, named, QString());
}

SiteFolder ReadSiteWithSettings(const QString &rootGiven, bool named, const QString &settingsFile)
{
    SiteFolder site;
    site.named = named;
    // Cleaned to an absolute path so root has no trailing "/" and every joined path below is
    // absolute.
    const QString root = clean(rootGiven);
    const QFileInfo marker(joined(root, u"data/common.inc.php"_s));
    // Without the marker the site is unusable: problem is set and root stays empty, so found() is
    // false.
    if (!marker.exists() && !marker.isSymLink()) {
        site.problem = u"%1 holds no data/common.inc.php: it is no DedeCMS site's folder"_s.arg(root);
        return site;
    }
    site.root = root;
    site.templateFolder = joined(root, u"templets/default"_s);

    QString problem;
    const QString common = marker.absoluteFilePath();
    const QByteArray commonBytes = readSiteFile(common, &problem);
    if (!problem.isEmpty()) {
        site.problem = u"%1 %2"_s.arg(common, problem);
        return site;
    }
    // A file lacking $cfg_dbname is rejected, since none of the database address could be trusted
    // to mean anything.
    const QHash<QString, QString> database = ReadPhpAssignments(commonBytes);
    if (!database.contains(u"cfg_dbname"_s)) {
        site.problem = u"%1 sets no $cfg_dbname: it is not the file DedeCMS's installer writes"_s.arg(common);
        return site;
    }
    readDatabaseAddress(database, root, &site.database);
    site.database.origins.append(common);
    // Ownership is checked only for the file that says where the database is; the result feeds
    // whyNotConnectByItself.
    if (const QString why = WhyNotTrusted(common); !why.isEmpty())
        site.untrusted = common + u' ' + why;

    const QString config = joined(root, u"data/config.cache.inc.php"_s);
    const QByteArray configBytes = readSiteFile(config, &problem);
    // Unlike the first file, a missing or unreadable config file only adds a note and leaves
    // config empty.
    if (problem.isEmpty())
        site.config = ReadPhpAssignments(configBytes);
    else
        site.notes.append(u"%1 %2"_s.arg(config, problem));
    // The style must be one plain file name, so it cannot leave the templets folder; "." and ".."
    // are refused separately because the pattern allows them.
    static const QRegularExpression styleName(u"^[A-Za-z0-9_.\\-]+$"_s);
    if (const QString style = site.config.value(u"cfg_df_style"_s).trimmed();
        !style.isEmpty() && style != u"." && style != u".." && styleName.match(style).hasMatch())
        site.style = style;
    // Recomputed after the style is known; with no valid style it stays templets/default.
    site.templateFolder = joined(root, u"templets/"_s + site.style);
    if (!QFileInfo(site.templateFolder).isDir())
        site.notes.append(u"the template folder %1 is missing"_s.arg(site.templateFolder));

    const QString include = joined(root, u"include/common.inc.php"_s);
    const QByteArray includeBytes = readSiteFile(include, &problem);
    if (problem.isEmpty()) {
        // Charset names are matched in lower case; an unknown or empty value leaves charset empty
        // and adds a note.
        const QString lang = ReadPhpAssignments(includeBytes).value(u"cfg_soft_lang"_s).trimmed().toLower();
        if (lang == u"utf-8" || lang == u"utf8")
            site.charset = u"utf-8"_s;
        else if (lang == u"gb2312" || lang == u"gbk" || lang == u"gb18030")
            site.charset = u"gbk"_s;
        else
            site.notes.append(u"%1 sets no $cfg_soft_lang the program knows"_s.arg(include));
    } else {
        site.notes.append(u"%1 %2"_s.arg(include, problem));
    }

    const QDir taglib(joined(root, u"include/taglib"_s));
    // ".lib.php" is eight characters, so "arclist.lib.php" gives the tag "arclist".
    for (const QString &file : taglib.entryList({u"*.lib.php"_s}, QDir::Files | QDir::Readable, QDir::Name))
        site.tags.append(file.chopped(8).toLower());
    site.tags.sort();

    // The optional extend file comes first; its absence is not noted, unlike an unreadable helper.
    QStringList functionFiles = {joined(root, u"include/extend.func.php"_s)};
    const QDir helpers(joined(root, u"include/helpers"_s));
    for (const QString &file : helpers.entryList({u"*.php"_s}, QDir::Files | QDir::Readable, QDir::Name))
        functionFiles.append(helpers.absoluteFilePath(file));
    for (const QString &file : std::as_const(functionFiles)) {
        const QByteArray bytes = readSiteFile(file, &problem);
        if (problem.isEmpty())
            site.functions += ReadPhpFunctionNames(bytes);
        else if (!file.endsWith(u"extend.func.php"))
            site.notes.append(u"%1 %2"_s.arg(file, problem));
    }
    // Sorted before removeDuplicates so the list matches the header's "sorted" promise; a function
    // defined in two files appears once.
    site.functions.sort();
    site.functions.removeDuplicates();

    // The settings file's overrides of where the database is, then the environment's.
    const SiteSettings settings = nearestSettings(settingsFile.isEmpty() ? root : QFileInfo(settingsFile).absolutePath());
    // Settings overrides are applied after the PHP file's values, so they replace the host, port,
    // user or socket it gave.
    if (!settings.file.isEmpty())
        applyDatabaseSettings(settings.ini, settings.file, &site.database, &site.notes);
    // The environment's socket is used only for "localhost" with no socket yet, never for a named
    // remote host.
    if (site.database.socket.isEmpty() && site.database.host.toLower() == u"localhost") {
        const QString socket = qEnvironmentVariable("MYSQL_UNIX_PORT");
        if (!socket.isEmpty())
            site.database.socket = socket;
    }
    // The environment's password, when set even to empty, replaces the one read from the site's
    // files.
    if (qEnvironmentVariableIsSet("VELLUMARK_DB_PASSWORD"))
        site.database.password = qEnvironmentVariable("VELLUMARK_DB_PASSWORD");
    return site;
}

SiteFolder FindSite(const QString &from)
{
    const QFileInfo start(from.isEmpty() ? u"."_s : from);
    const QString folder = start.isDir() ? start.absoluteFilePath() : start.absolutePath();
    // A settings file naming a root takes precedence over walking up from the folder.
    const SiteSettings settings = nearestSettings(folder);
    if (!settings.root.isEmpty())
        return ReadSiteWithSettings(settings.root, false, settings.file);
    // With no settings root, the site is read with the nearest settings file to its own root and
    // named stays false.
    const QString root = FindSiteRoot(folder);
    if (root.isEmpty())
        return {};
    return ReadSite(root, false);
}

bool ApplyDatabaseUrl(const QString &url, DatabaseAddress *address, QString *problem)
{
    // Any text after "sqlite:" is a path; a relative one is made absolute from the current
    // directory.
    if (url.startsWith(u"sqlite:")) {
        const QString path = url.mid(7);
        if (path.isEmpty()) {
            *problem = u"--db sqlite:PATH names no file"_s;
            return false;
        }
        address->kind = DatabaseAddress::Kind::Sqlite;
        address->name = QFileInfo(path).absoluteFilePath();
        address->origins.append(u"--db"_s);
        return true;
    }
    const QUrl parsed(url, QUrl::StrictMode);
    // StrictMode rejects malformed text, and a path of at least two characters ensures a database
    // name after "/". A password in the URL is refused, and the message says where to give it
    // instead.
    if (!url.startsWith(u"mysql://") || !parsed.isValid() || parsed.host().isEmpty() || parsed.path().size() < 2
        || !parsed.password().isEmpty()) {
        *problem = parsed.password().isEmpty()
            ? u"--db takes mysql://USER@HOST[:PORT]/DB?prefix=dede_ or sqlite:PATH"_s
            : u"--db takes no password: give it in VELLUMARK_DB_PASSWORD"_s;
        return false;
    }
    address->kind = DatabaseAddress::Kind::MySql;
    address->host = parsed.host();
    // A URL without a port uses 3306, replacing whatever port the files gave.
    address->port = parsed.port(3306);
    address->socket.clear();
    // A URL without a user keeps the user already in the address.
    if (!parsed.userName().isEmpty())
        address->user = parsed.userName();
    address->name = parsed.path().mid(1);
    const QUrlQuery query(parsed);
    if (query.hasQueryItem(u"prefix"_s))
        address->prefix = query.queryItemValue(u"prefix"_s);
    if (query.hasQueryItem(u"socket"_s))
        address->socket = query.queryItemValue(u"socket"_s, QUrl::FullyDecoded);
    address->origins.append(u"--db"_s);
    // Same environment fallbacks as ReadSiteWithSettings, applied again because this address
    // replaces the files' host and socket.
    if (address->socket.isEmpty() && address->host.toLower() == u"localhost" && qEnvironmentVariableIsSet("MYSQL_UNIX_PORT"))
        address->socket = qEnvironmentVariable("MYSQL_UNIX_PORT");
    if (qEnvironmentVariableIsSet("VELLUMARK_DB_PASSWORD"))
        address->password = qEnvironmentVariable("VELLUMARK_DB_PASSWORD");
    return true;
}
