/*
 * Turns a request into a Site. LoadSite picks the folder from --site, or else by walking up from
 * the given place, and lays a --db address over the folder's own. It then hands the folder to
 * CompleteSite, which decides whether a database exists and reads it when allowed. KnownNamesOf
 * flattens the folder's and the database's names into the sets the checker looks up, lowercasing
 * globals and fields.
 */
#include "core/site/Site.h"

using namespace Qt::StringLiterals;

Site LoadSite(const SiteRequest &request)
{
    Site site;
    // With no --site, a folder is still looked for when a starting place is given or when no --db
    // names the database; with --db alone, no folder is searched for.
    if (!request.root.isEmpty())
        site.folder = ReadSite(request.root, true);
    else if (!request.from.isEmpty() || request.databaseUrl.isEmpty())
        site.folder = FindSite(request.from);
    if (!request.databaseUrl.isEmpty()) {
        QString problem;
        // A URL that does not parse ends the load here: the site keeps its folder, hasDatabase
        // stays false and no database is read.
        if (!ApplyDatabaseUrl(request.databaseUrl, &site.folder.database, &problem)) {
            site.problem = problem;
            return site;
        }
        site.folder.named = true;
        // The database named is read all the same: the folder's problem is only worth knowing.
        if (!site.folder.problem.isEmpty())
            site.folder.notes.append(site.folder.problem);
        // Once the folder's problem is kept as a note, it is cleared, so the folder reads as
        // having none from here on.
        site.folder.problem.clear();
    }
    const bool readDatabase = request.readDatabase;
    const bool databaseNamed = !request.databaseUrl.isEmpty();
    // CompleteSite builds a new Site, so the request's problem is saved first and put back on the
    // result.
    site = [&] {
        QString problem = site.problem;
        Site completed = CompleteSite(std::move(site.folder), readDatabase, databaseNamed);
        completed.problem = problem;
        return completed;
    }();
    return site;
}

Site CompleteSite(SiteFolder folder, bool readDatabase, bool databaseNamed)
{
    Site site;
    site.folder = std::move(folder);
    // A folder found with no problem counts as naming a database; a --db URL counts whatever the
    // folder says.
    site.hasDatabase = databaseNamed || (site.folder.found() && site.folder.problem.isEmpty());
    if (!site.hasDatabase || !readDatabase)
        return site;
    // The folder may refuse a connection on its own; its reason goes into databaseSkipped and
    // database stays empty.
    if (const QString why = site.folder.whyNotConnectByItself(); !why.isEmpty()) {
        site.databaseSkipped = u"not connected by itself: %1; name the site with --site or the database with --db to connect"_s.arg(why);
        return site;
    }
    site.database = ReadSiteDatabase(site.folder.database, site.folder.charset);
    return site;
}

KnownNames KnownNamesOf(const Site &site)
{
    KnownNames names;
    for (const QString &tag : site.folder.tags)
        names.tags.insert(tag);
    // allTags is true only for a found folder that lists at least one tag.
    names.allTags = site.folder.found() && !site.folder.tags.isEmpty();
    for (const QString &function : site.folder.functions)
        names.functions.insert(function);
    for (auto it = site.folder.config.cbegin(); it != site.folder.config.cend(); ++it)
        names.globals.insert(it.key().toLower());
    if (site.folder.found())
        names.templateFolder = site.folder.templateFolder;
    // Only a database actually connected to adds its cfg_ names, fields and structure; a read that
    // never connected adds none of them.
    if (site.database && site.database->reached) {
        const SiteStructure &structure = site.database->structure;
        for (auto it = structure.config.cbegin(); it != structure.config.cend(); ++it)
            names.globals.insert(it.key().toLower());
        for (const SiteModel &model : structure.models) {
            for (const SiteField &field : model.fields)
                names.fields.insert(field.name.toLower());
        }
        // The structure is copied into a shared, read-only block that the names own.
        names.structure = std::make_shared<const SiteStructure>(structure);
    }
    return names;
}
