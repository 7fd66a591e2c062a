/*
 * Reads a site's columns, models and sysconfig variables from MySQL or SQLite through a connection
 * made, used and removed within one call of ReadSiteDatabase. readAll opens the connection and
 * drives a Reader. The Reader turns driver errors into messages without the password, notices a
 * lost connection so later SELECTs are skipped, decides once whether text columns come back as
 * bytes, and decodes those bytes in the site's charset. Problems from each step are joined into
 * one string with "; ", and remarks go to notes. LoadSiteDatabase runs the same read on a detached
 * thread and hands the result through a future.
 */
#include "core/site/SiteDatabase.h"

#include <QFileInfo>
#include <QPromise>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QVariant>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Counts the connections ever made; it is atomic because reads may run on several threads at once,
// and each number gives a connection name no other read uses.
std::atomic<quint64> g_connections{0};

const char *driverName(DatabaseAddress::Kind kind)
{
    return kind == DatabaseAddress::Kind::Sqlite ? "QSQLITE" : "QMYSQL";
}

// The place a MySQL server is looked for, as messages name it.
QString placeOf(const DatabaseAddress &address)
{
    // For SQLite the place is the file path; for MySQL a socket, when set, is named instead of
    // host and port.
    if (address.kind == DatabaseAddress::Kind::Sqlite)
        return address.name;
    return address.socket.isEmpty() ? u"%1:%2"_s.arg(address.host).arg(address.port) : u"socket "_s + address.socket;
}

// Holds references to readAll's connection and address, so it lives only within that call;
// m_binary and m_lost carry state from one query to the next.
class Reader {
public:
    Reader(QSqlDatabase &db, const DatabaseAddress &address, const QString &charset)
        : m_db(db), m_address(address), m_charset(charset) {}

    // A message from the driver with the password taken out, should a server ever repeat it.
    QString driverText(const QSqlError &error) const
    {
        // The server's own text is preferred; the driver's text is the fallback when the server
        // gave none.
        QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
        text = text.trimmed();
        // Only a password of three characters or more is replaced, wherever it occurs in the text.
        if (m_address.password.size() >= 3)
            text.replace(m_address.password, u"****"_s);
        return text;
    }

    QString openProblem(const QSqlError &error) const
    {
        const QString code = error.nativeErrorCode();
        const QString text = driverText(error);
        const QString place = placeOf(m_address);
        // SQLite failures get one message; MySQL native codes are grouped by the message they lead
        // to, and any code not listed gets the general message with the driver text.
        if (m_address.kind == DatabaseAddress::Kind::Sqlite)
            return u"the SQLite database %1 cannot be opened: %2"_s.arg(place, text);
        if (code == u"1045" || code == u"1698")
            return u"the database server at %1 refused the user \"%2\" (wrong password, or no such user): %3"_s.arg(
                place, m_address.user, text);
        if (code == u"1044" || code == u"1049")
            return u"the database server at %1 has no database \"%2\" for the user \"%3\": %4"_s.arg(
                place, m_address.name, m_address.user, text);
        if (code == u"2002" || code == u"2003" || code == u"2005")
            return u"no database server answers at %1 (is it running?): %2"_s.arg(place, text);
        if (code == u"2013" || code == u"2006" || code == u"4031")
            return u"the database server at %1 did not answer in time: %2"_s.arg(place, text);
        return u"cannot connect to the database server at %1: %2"_s.arg(place, text);
    }

    // Text read from the database: a byte string is decoded in the site's charset.
    QString text(const QVariant &value) const
    {
        // Values the driver already returns as text are used as they are; only QByteArray values,
        // which the CAST to BINARY yields, are decoded.
        if (value.typeId() != QMetaType::QByteArray)
            return value.toString();
        const QByteArray bytes = value.toByteArray();
        if (m_charset == u"gbk") {
            // GB18030 is a superset of GBK, so its decoder reads GBK bytes; Stateless keeps each
            // value's decoding separate from the last.
            QStringDecoder gbk("GB18030", QStringDecoder::Flag::Stateless);
            return gbk.decode(bytes);
        }
        // A UTF-8 site's bytes; bytes that are no UTF-8 are a GBK site's, whatever its files say.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString decoded = utf8.decode(bytes);
        // Any invalid UTF-8 sequence means the whole value is decoded again as GB18030.
        if (utf8.hasError()) {
            QStringDecoder gbk("GB18030", QStringDecoder::Flag::Stateless);
            decoded = gbk.decode(bytes);
        }
        return decoded;
    }

    // Whether the error is the connection's end: the server gone or silent past the read
    // time-out. Nothing more can be read then, and it is said once.
    bool connectionLost(const QSqlError &error, QString *problem)
    {
        const QString code = error.nativeErrorCode();
        // Only MySQL errors with these codes count as a lost connection; SQLite errors and all
        // others are left to the caller's own message.
        if (m_address.kind != DatabaseAddress::Kind::MySql
            || (code != u"2006" && code != u"2013" && code != u"4031" && code != u"2055"))
            return false;
        // The message is added only the first time; later calls still return true, so every caller
        // stops.
        if (!m_lost) {
            const QString what = u"the database server at %1 stopped answering (no answer in 5 s, or the connection "
                                 u"broke): %2"_s.arg(placeOf(m_address), driverText(error));
            *problem += problem->isEmpty() ? what : u"; "_s + what;
        }
        m_lost = true;
        return true;
    }

    bool lost() const { return m_lost; }

    // A latin1 table may hold another charset's bytes: those are read as bytes.
    void decideBinary(QString *problem)
    {
        if (m_address.kind != DatabaseAddress::Kind::MySql)
            return;
        // Either condition is enough for bytes: the site's configured language is latin1, or the
        // server reports arctype.typename's character set as latin1.
        m_binary = m_address.language == u"latin1";
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (query.prepare(u"SELECT CHARACTER_SET_NAME FROM information_schema.COLUMNS "
                          u"WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND COLUMN_NAME = ?"_s)) {
            query.addBindValue(m_address.prefix + u"arctype"_s);
            query.addBindValue(u"typename"_s);
            // An exec that fails, or no matching column row, leaves m_binary as the language set
            // it; only a lost connection is reported.
            if (query.exec() && query.next())
                m_binary = m_binary || query.value(0).toString().toLower() == u"latin1";
            else
                connectionLost(query.lastError(), problem);
        }
    }

    // SELECT the columns of a table, the text ones as bytes where the table holds bytes. Empty,
    // with the problem added, when the table cannot be read.
    std::optional<QSqlQuery> select(const QString &table, const QStringList &columns, const QStringList &texts, QString *problem)
    {
        // Once the connection is lost, no SELECT is sent and no further message is added.
        if (m_lost)
            return std::nullopt;
        QStringList expressions;
        for (const QString &column : columns)
            expressions.append(m_binary && texts.contains(column) ? u"CAST(%1 AS BINARY)"_s.arg(column) : column);
        const QString name = m_address.prefix + table;
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        // The table name cannot be bound, so it is spliced into the statement; ReadSiteDatabase
        // has already limited the prefix to letters, digits and _.
        if (query.prepare(u"SELECT %1 FROM %2"_s.arg(expressions.join(u", "_s), name)) && query.exec())
            return query;
        const QSqlError error = query.lastError();
        if (connectionLost(error, problem))
            return std::nullopt;
        const QString code = error.nativeErrorCode();
        // A missing table is recognised by MySQL's code or by SQLite's text, and gets its own
        // message apart from other read errors.
        const bool missing = code == u"1146" || driverText(error).contains(u"no such table"_s, Qt::CaseInsensitive);
        const QString what = missing ? u"the table %1 is missing from the database %2"_s.arg(name, m_address.name)
                                     : u"the table %1 cannot be read: %2"_s.arg(name, driverText(error));
        *problem += problem->isEmpty() ? what : u"; "_s + what;
        return std::nullopt;
    }

private:
    QSqlDatabase &m_db;
    const DatabaseAddress &m_address;
    QString m_charset;
    bool m_binary = false;
    bool m_lost = false;
};

// Connects, then reads arctype, channeltype and sysconfig in turn into content. A table that fails
// adds to content->problem and the next is still tried, but once the connection is lost the
// remaining SELECTs are skipped.
void readAll(QSqlDatabase &db, const DatabaseAddress &address, const QString &charset, SiteDatabaseContent *content)
{
    Reader reader(db, address, charset);
    // Options must be set before open() to take effect: a read-only open for SQLite; for MySQL a 3
    // s connect and 5 s read time-out, plus the socket when one is given.
    db.setConnectOptions(address.kind == DatabaseAddress::Kind::Sqlite
                             ? u"QSQLITE_OPEN_READONLY"_s
                             : u"MYSQL_OPT_CONNECT_TIMEOUT=3;MYSQL_OPT_READ_TIMEOUT=5"_s
                                   + (address.socket.isEmpty() ? QString() : u";UNIX_SOCKET="_s + address.socket));
    if (address.kind == DatabaseAddress::Kind::Sqlite) {
        const QFileInfo file(address.name);
        // The file is checked first, so a wrong path gets its own message instead of a driver
        // error.
        if (!file.exists()) {
            content->problem = u"the SQLite database %1 is missing"_s.arg(address.name);
            return;
        }
        if (!file.isFile()) {
            content->problem = u"the SQLite database %1 is not a regular file"_s.arg(address.name);
            return;
        }
        db.setDatabaseName(address.name);
    } else {
        db.setHostName(address.host);
        db.setPort(address.port);
        db.setDatabaseName(address.name);
        db.setUserName(address.user);
        db.setPassword(address.password);
    }
    if (!db.open()) {
        content->problem = reader.openProblem(db.lastError());
        return;
    }
    // reached means connected; problems from the reads below may still follow.
    content->reached = true;
    if (address.kind == DatabaseAddress::Kind::MySql) {
        QSqlQuery readOnly(db);
        // A lost connection here is reported by connectionLost; any other failure only leaves a
        // note, and reading goes on.
        if (!readOnly.exec(u"SET SESSION TRANSACTION READ ONLY"_s) && !reader.connectionLost(readOnly.lastError(), &content->problem))
            content->notes.append(u"the server has no read-only sessions; only SELECTs are sent"_s);
    }
    // Decided before any SELECT, since select() applies the choice to every table.
    reader.decideBinary(&content->problem);

    QList<SiteColumn> rows;
    if (auto query = reader.select(u"arctype"_s,
                                   {u"id"_s, u"reid"_s, u"topid"_s, u"sortrank"_s, u"typename"_s, u"typedir"_s,
                                    u"channeltype"_s, u"ispart"_s, u"ishidden"_s},
                                   {u"typename"_s, u"typedir"_s}, &content->problem)) {
        // value(i) follows the order of the column list passed to select: 0 is id, 8 is ishidden.
        while (query->next()) {
            SiteColumn column;
            column.id = query->value(0).toInt();
            column.parent = query->value(1).toInt();
            column.top = query->value(2).toInt();
            column.sortRank = query->value(3).toInt();
            column.name = reader.text(query->value(4));
            column.folder = reader.text(query->value(5));
            column.model = query->value(6).toInt();
            const int part = query->value(7).toInt();
            // An ispart of 1 is a cover page, 2 an outside link, and any other value a list.
            column.kind = part == 1 ? SiteColumn::Kind::Cover : part == 2 ? SiteColumn::Kind::Link : SiteColumn::Kind::List;
            column.hidden = query->value(8).toInt() == 1;
            rows.append(column);
        }
    }
    // Called even when arctype could not be read, so the columns then come from an empty list; its
    // remarks go into structure.notes.
    content->structure.columns = ArrangeColumns(rows, &content->structure.notes);

    if (auto query = reader.select(u"channeltype"_s, {u"id"_s, u"nid"_s, u"typename"_s, u"addtable"_s, u"fieldset"_s},
                                   {u"nid"_s, u"typename"_s, u"addtable"_s, u"fieldset"_s}, &content->problem)) {
        while (query->next()) {
            SiteModel model;
            model.id = query->value(0).toInt();
            model.nid = reader.text(query->value(1));
            model.name = reader.text(query->value(2));
            model.addTable = reader.text(query->value(3));
            model.fields = ParseFieldset(reader.text(query->value(4)));
            content->structure.models.append(model);
        }
        // Models are kept in ascending id order, whatever order the table returned them in.
        std::sort(content->structure.models.begin(), content->structure.models.end(),
                  [](const SiteModel &a, const SiteModel &b) { return a.id < b.id; });
    }

    if (auto query = reader.select(u"sysconfig"_s, {u"varname"_s, u"value"_s}, {u"varname"_s, u"value"_s}, &content->problem)) {
        while (query->next())
            content->structure.config.insert(reader.text(query->value(0)), reader.text(query->value(1)));
    }
    // The structure's notes are appended last, after any read-only note.
    content->notes += content->structure.notes;
}

} // namespace

bool SiteDatabaseDriverAvailable(DatabaseAddress::Kind kind)
{
    return QSqlDatabase::isDriverAvailable(QString::fromLatin1(driverName(kind)));
}

SiteDatabaseContent ReadSiteDatabase(const DatabaseAddress &address, const QString &siteCharset)
{
    SiteDatabaseContent content;
    // The prefix is spliced into SQL text, so it is checked first; an empty prefix passes, as the
    // pattern's * allows.
    static const QRegularExpression prefixChars(u"^[A-Za-z0-9_]*$"_s);
    if (!prefixChars.match(address.prefix).hasMatch()) {
        content.problem = u"the table prefix \"%1\" is not letters, digits and _ alone"_s.arg(address.prefix);
        return content;
    }
    if (!SiteDatabaseDriverAvailable(address.kind)) {
        content.problem = address.kind == DatabaseAddress::Kind::Sqlite
            ? u"Qt's SQLite driver (QSQLITE) is not installed"_s
            : u"Qt's MySQL driver (QMYSQL, Debian's libqt6sql6-mysql) is not installed"_s;
        return content;
    }
    // The atomic increment gives each call its own number, so reads running at once never share a
    // connection name.
    const QString name = u"vellumark-site-%1"_s.arg(++g_connections);
    {
        // The inner scope destroys this QSqlDatabase handle before removeDatabase, as Qt needs no
        // handle to a connection left alive when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(driverName(address.kind)), name);
        readAll(db, address, siteCharset, &content);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return content;
}

QFuture<SiteDatabaseContent> LoadSiteDatabase(const DatabaseAddress &address, const QString &siteCharset)
{
    // The promise is shared so that the thread's copy keeps it alive after this function returns;
    // address and charset are copied into the thread for the same reason.
    auto promise = std::make_shared<QPromise<SiteDatabaseContent>>();
    QFuture<SiteDatabaseContent> future = promise->future();
    // Started before the thread runs, so the returned future already reports itself running.
    promise->start();
    // A thread of the system's, detached: it ends and frees itself when the read is done, with
    // no event loop to wait for, and a program that quits meanwhile does not wait for it.
    std::thread([promise, address, siteCharset] {
        // Exactly one result is added, then the future is finished.
        promise->addResult(ReadSiteDatabase(address, siteCharset));
        promise->finish();
    }).detach();
    return future;
}
