/*
 * Reads the site command's arguments, loads the site with LoadSite, and writes either a summary of
 * what was found or the column tree, as text or as indented JSON. The summary draws on the folder
 * and, when the database was reached, on its structure; the column tree needs that structure.
 * kindName, modelName and databaseState put columns and the database's state into words for both
 * outputs, and textOrNull turns empty texts into JSON null. Exit code 2 follows an argument
 * mistake or a problem LoadSite reports. Exit code 1 follows a folder problem, no site found, or,
 * for the tree, no reached database.
 */
#include "cli/SiteCommand.h"

#include "cli/CommandLine.h"
#include "cli/HelpText.h"
#include "cli/Terminal.h"
#include "core/site/Site.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// columns picks the column tree over the summary, and json picks the format; request is what
// LoadSite gets.
struct SiteOptions {
    bool columns = false;
    bool json = false;
    SiteRequest request;
};

void writeSiteHelp(QTextStream &out)
{
    HelpText help(Terminal().width);
    help.line(u"Usage: vellumark site [DIR] [--site DIR] [--db URL] [--format text|json]"_s)
        .line(u"       vellumark site columns [DIR] [--site DIR] [--db URL] [--format text|json]"_s)
        .blank()
        .paragraph(u"What Vellumark finds of a DedeCMS site: its root (the folder holding data/common.inc.php, "
                   u"looked for from DIR upwards, or [site] root= of a .vellumark.ini), charset, template folder, "
                   u"whether its database was read or why not, and the counts of its columns, models, tags and "
                   u"functions. \"site columns\" prints the column tree: id, name, model and flags."_s)
        .blank()
        .line(u"SiteOptions:"_s)
        .row(u"--site DIR"_s, u"The site's folder, named outright."_s, 22)
        .row(u"--db URL"_s, u"The database: mysql://USER@HOST[:PORT]/DB?prefix=dede_ or sqlite:PATH."_s, 22)
        .row(u"--format FORMAT"_s, u"text (the default) or json."_s, 22)
        .blank()
        .paragraph(u"The database is read only, with SELECTs. Vellumark connects by itself only to a local server or "
                   u"socket, or an SQLite file, named in files you own; --site or --db lets it connect otherwise. "
                   u"The password comes from data/common.inc.php or the environment variable VELLUMARK_DB_PASSWORD, "
                   u"never from the command line. A .vellumark.ini's [database] host=, port=, user= and socket= "
                   u"say where the server is; MYSQL_UNIX_PORT names the local socket."_s);
    out << help.text();
}

std::optional<SiteOptions> readSiteOptions(const QByteArrayList &arguments, QTextStream &err)
{
    SiteOptions options;
    QString from;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString text = ArgumentText(arguments[index]);
        if (!text.startsWith(u"--")) {
            // "columns" is the subcommand only as the first argument. Elsewhere it is a folder:
            // "site --db URL columns" looks for a site from a folder named columns.
            if (index == 0 && text == u"columns" && !options.columns) {
                options.columns = true;
                continue;
            }
            if (!from.isEmpty()) {
                err << ErrorPrefix(u"vellumark site: "_s) << u"one folder at most, not also "_s << text << u'\n';
                return std::nullopt;
            }
            from = text;
            continue;
        }
        // The name before any "=" is checked first, so an unknown option is reported as given.
        const qsizetype equals = text.indexOf(u'=');
        const QString name = equals < 0 ? text : text.first(equals);
        if (name != u"--site" && name != u"--db" && name != u"--format") {
            err << ErrorPrefix(u"vellumark site: "_s) << u"unknown option "_s << text << u'\n';
            return std::nullopt;
        }
        const std::optional<QString> given = OptionValue(arguments, index, text);
        if (!given) {
            err << ErrorPrefix(u"vellumark site: "_s) << name << u" needs a value\n"_s;
            return std::nullopt;
        }
        const QString &value = *given;
        if (name == u"--format") {
            // Matched exactly, so "JSON" is refused. A repeated option keeps its last value.
            if (value != u"json" && value != u"text") {
                err << ErrorPrefix(u"vellumark site: "_s) << u"unknown format \""_s << value << u"\" (text or json)\n"_s;
                return std::nullopt;
            }
            options.json = value == u"json";
        } else if (name == u"--site") {
            options.request.root = value;
        } else {
            options.request.databaseUrl = value;
        }
    }
    // With no DIR, the site is looked for from the current folder.
    options.request.from = from.isEmpty() ? u"."_s : from;
    return options;
}

QString kindName(SiteColumn::Kind kind)
{
    // List, and any value the switch does not name, reads as "list".
    switch (kind) {
    case SiteColumn::Kind::Cover:
        return u"cover"_s;
    case SiteColumn::Kind::Link:
        return u"link"_s;
    case SiteColumn::Kind::List:
        break;
    }
    return u"list"_s;
}

QString modelName(const SiteStructure &structure, int id)
{
    // Gives the model's nid when the structure knows the id, otherwise e.g. "model 7".
    const SiteModel *model = structure.model(id);
    return model ? model->nid : u"model %1"_s.arg(id);
}

// "read", "not reached: …", or why it was not tried.
QString databaseState(const Site &site)
{
    // Empty when the site names no database. With a result, no problem reads "read", a problem
    // after connecting reads "read in part: …", and one before connecting reads "not reached: …".
    // With no result, the text is the reason it was skipped.
    if (!site.hasDatabase)
        return {};
    if (site.database)
        return site.database->problem.isEmpty() ? u"read"_s
               : site.database->reached         ? u"read in part: "_s + site.database->problem
                                                : u"not reached: "_s + site.database->problem;
    return site.databaseSkipped;
}

QJsonValue textOrNull(const QString &text)
{
    // An empty text becomes JSON null, so absent values show as null rather than "" in the output.
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

int writeSummary(const Site &site, bool json, QTextStream &out)
{
    // The column and model counts come only from a reached database; otherwise they are "-" in
    // text and null in JSON.
    const bool read = site.database && site.database->reached;
    const SiteStructure *structure = read ? &site.database->structure : nullptr;
    // Folder notes first, then the database's.
    QStringList notes = site.folder.notes;
    if (site.database)
        notes += site.database->notes;
    if (json) {
        QJsonObject database;
        if (site.hasDatabase) {
            database.insert(u"address"_s, site.folder.database.describe());
            // "read" is true only for a reached database with no problem, while "reached" is true
            // even for a partial read. "problem" is the database's problem or the reason it was
            // skipped, and null when empty.
            database.insert(u"read"_s, read && site.database->problem.isEmpty());
            database.insert(u"reached"_s, read);
            database.insert(u"problem"_s, textOrNull(site.database ? site.database->problem : site.databaseSkipped));
        }
        QJsonObject object{
            {u"root"_s, textOrNull(site.folder.root)},
            {u"charset"_s, textOrNull(site.folder.charset)},
            {u"templateFolder"_s, textOrNull(site.folder.templateFolder)},
            {u"database"_s, site.hasDatabase ? QJsonValue(database) : QJsonValue()},
            {u"columns"_s, structure ? QJsonValue(structure->columns.size()) : QJsonValue()},
            {u"models"_s, structure ? QJsonValue(structure->models.size()) : QJsonValue()},
            {u"tags"_s, site.folder.tags.size()},
            {u"functions"_s, site.folder.functions.size()},
            {u"notes"_s, QJsonArray::fromStringList(notes)},
        };
        out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
        return 0;
    }
    if (site.folder.found()) {
        out << u"site: "_s << site.folder.root << u'\n';
        out << u"charset: "_s << (site.folder.charset.isEmpty() ? u"unknown"_s : site.folder.charset) << u'\n';
        out << u"templates: "_s << site.folder.templateFolder << u'\n';
    }
    if (site.hasDatabase)
        out << u"database: "_s << site.folder.database.describe() << u": "_s << databaseState(site) << u'\n';
    out << u"columns: "_s << (structure ? QString::number(structure->columns.size()) : u"-"_s) << u'\n';
    out << u"models: "_s << (structure ? QString::number(structure->models.size()) : u"-"_s) << u'\n';
    if (site.folder.found()) {
        out << u"tags: "_s << site.folder.tags.size() << u'\n';
        out << u"functions: "_s << site.folder.functions.size() << u'\n';
    }
    for (const QString &note : std::as_const(notes))
        out << u"note: "_s << note << u'\n';
    return 0;
}

int writeColumns(const Site &site, bool json, QTextStream &out, QTextStream &err)
{
    // The tree needs a reached database; otherwise the result is exit code 1, with the reason as
    // databaseState words it. A partial read still lists what was read, with its problem written
    // on err first.
    if (!site.hasDatabase || !site.database || !site.database->reached) {
        const QString why = !site.hasDatabase ? u"the site names no database"_s : databaseState(site);
        err << ErrorPrefix(u"vellumark site: "_s) << u"the columns are in the database: "_s << why << u'\n';
        return 1;
    }
    const SiteStructure &structure = site.database->structure;
    if (!site.database->problem.isEmpty())
        err << ErrorPrefix(u"vellumark site: "_s) << site.database->problem << u'\n';
    if (json) {
        QJsonArray columns;
        for (const SiteColumn &column : structure.columns) {
            columns.append(QJsonObject{{u"id"_s, column.id},
                                       {u"parent"_s, column.parent},
                                       {u"depth"_s, column.depth},
                                       {u"name"_s, column.name},
                                       {u"model"_s, column.model},
                                       {u"modelName"_s, modelName(structure, column.model)},
                                       {u"kind"_s, kindName(column.kind)},
                                       {u"hidden"_s, column.hidden}});
        }
        const QJsonObject object{{u"columns"_s, columns}, {u"notes"_s, QJsonArray::fromStringList(site.database->notes)}};
        out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
        return 0;
    }
    for (const SiteColumn &column : structure.columns) {
        // Two spaces per depth, then the id, name and model name, then the kind unless it is a
        // list, and "hidden" when set. A column 12 named News, at depth 2, of an unknown model 3,
        // prints "    12 News · model 3".
        out << QString(column.depth * 2, u' ') << column.id << u' ' << column.name << u" · "_s
            << modelName(structure, column.model);
        if (column.kind != SiteColumn::Kind::List)
            out << u" · "_s << kindName(column.kind);
        if (column.hidden)
            out << u" · hidden"_s;
        out << u'\n';
    }
    // Notes go to err so that standard output holds only the tree.
    for (const QString &note : site.database->notes)
        err << u"vellumark site: note: "_s << note << u'\n';
    return 0;
}

} // namespace

int RunSiteCommand(const QByteArrayList &arguments, QTextStream &out, QTextStream &err)
{
    // --help anywhere wins, before any argument is checked.
    for (const QByteArray &argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            writeSiteHelp(out);
            return 0;
        }
    }
    const std::optional<SiteOptions> options = readSiteOptions(arguments, err);
    if (!options)
        return 2;
    const Site site = LoadSite(options->request);
    // A problem LoadSite reports counts as an argument mistake (2); a problem with the folder, or
    // no site found, gives 1.
    if (!site.problem.isEmpty()) {
        err << ErrorPrefix(u"vellumark site: "_s) << site.problem << u'\n';
        return 2;
    }
    if (!site.folder.problem.isEmpty()) {
        err << ErrorPrefix(u"vellumark site: "_s) << site.folder.problem << u'\n';
        return 1;
    }
    if (!site.found()) {
        err << ErrorPrefix(u"vellumark site: "_s) << u"no DedeCMS site at or above "_s << options->request.from
            << u" (no folder holds data/common.inc.php); name one with --site DIR\n"_s;
        return 1;
    }
    // The subcommand chooses the output; only the column tree can fail here, when the database is
    // not reached.
    return options->columns ? writeColumns(site, options->json, out, err) : writeSummary(site, options->json, out);
}
