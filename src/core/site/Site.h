#pragma once
// A DedeCMS site as the program knows it: its folder's facts (SiteFolder) and, when the database
// was read, its columns, models and cfg_ variables (SiteDatabase). LoadSite finds and reads both,
// connecting by itself only where SiteFolder::whyNotConnectByItself allows; KnownNamesOf turns a
// site into the names the template checker knows.
//
// For callers that must not wait (the window, the language server): FindSite / ReadSite for the
// folder (a few small files), then, when whyNotConnectByItself() is empty or the user confirmed
// (set SiteFolder::named), LoadSiteDatabase(folder.database, folder.charset), a thread of its
// own; once its future has the result, a Site {folder, hasDatabase = true, database = result}
// gives KnownNamesOf, and SiteStructure::column / model / nearestColumns answer lookups.

#include "core/TemplateChecker.h"
#include "core/site/SiteDatabase.h"
#include "core/site/SiteFolder.h"

#include <optional>

struct SiteRequest {
    QString from;        // a template or folder the site is looked for from (walking up)
    QString root;        // --site DIR: the site's folder, named outright
    QString databaseUrl; // --db URL (ApplyDatabaseUrl)
    bool readDatabase = true; // false: the folder alone
};

struct Site {
    SiteFolder folder;
    bool hasDatabase = false;  // a database was named (by the site's files or --db)
    // Read, or tried and failed (its problem says why); nothing when not tried.
    std::optional<SiteDatabaseContent> database;
    QString databaseSkipped;   // why the database was not tried, when it was not
    QString problem;           // a mistake in the request (--db that is no URL)

    bool found() const { return folder.found() || hasDatabase; }
    // The charset of the site's files: its $cfg_soft_lang, else empty.
    QString charset() const { return folder.charset; }
};

// Finds the site the request names, reads its folder and, when allowed and asked, its database
// on the calling thread (bounded by the connection's time-outs).
Site LoadSite(const SiteRequest &request);

// The site whose folder was read (FindSite, ReadSite), with its database read when the folder
// names one, `readDatabase` is set and the program may connect by itself (or was told to).
Site CompleteSite(SiteFolder folder, bool readDatabase, bool databaseNamed = false);

// What the checker knows of the site: its tags, functions, cfg_ variables, model fields,
// template folder and, when read, its columns and models.
KnownNames KnownNamesOf(const Site &site);
