/*
 * Caches one Entry per site root, found from a document's folder, and rebuilds the entry when the
 * modification times listed by stampsOf change. entryFor is the single path every public query
 * takes: it resolves the folder to a root, re-reads the folder facts if they are stale, and starts
 * the database read once per entry. The database loads asynchronously, and its result is applied
 * only if the entry still has the stamps it had when the read started. siteChanged then tells
 * listeners to ask again.
 */
#include "lsp/SiteCache.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>

using namespace Qt::StringLiterals;

SiteCache::SiteCache(QObject *parent)
    : QObject(parent)
{
}

QList<QDateTime> SiteCache::stampsOf(const QString &root)
{
    QList<QDateTime> stamps;
    for (const QString &file : {u"data/common.inc.php"_s, u"data/config.cache.inc.php"_s, u"include/extend.func.php"_s,
                                u"include/taglib"_s, u"include/common.inc.php"_s}) {
        const QFileInfo info(root + u'/' + file);
        // A missing file gives a null QDateTime, so a file appearing or vanishing counts as a
        // change.
        stamps.append(info.exists() ? info.lastModified() : QDateTime());
    }
    return stamps;
}

SiteCache::Entry *SiteCache::entryFor(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    const QString folder = QFileInfo(path).absolutePath();
    // The root found for a folder, "" included, is kept for the cache's lifetime, so FindSiteRoot
    // runs once per folder.
    auto known = m_rootOfFolder.constFind(folder);
    if (known == m_rootOfFolder.cend())
        known = m_rootOfFolder.insert(folder, FindSiteRoot(folder));
    const QString root = *known;
    if (root.isEmpty())
        return nullptr;
    const QList<QDateTime> stamps = stampsOf(root);
    auto entry = m_sites.find(root);
    if (entry == m_sites.end() || entry->stamps != stamps) {
        // Read anew: its files changed (or it was never read). The database is asked again.
        Entry fresh;
        fresh.site.folder = FindSite(path);
        fresh.site.hasDatabase = !fresh.site.folder.database.name.isEmpty();
        fresh.stamps = stamps;
        fresh.names = KnownNamesOf(fresh.site);
        // The fresh entry has databaseAsked false, so the database is asked again just below.
        entry = m_sites.insert(root, std::move(fresh));
        for (const QString &said : std::as_const(entry->site.folder.notes))
            emit note(said);
    }
    if (!entry->databaseAsked)
        readDatabase(*entry);
    return &*entry;
}

void SiteCache::readDatabase(Entry &entry)
{
    // Set before any early return, so a skipped or failed read is not retried until the entry is
    // rebuilt.
    entry.databaseAsked = true;
    const SiteFolder &folder = entry.site.folder;
    if (!folder.found() || !entry.site.hasDatabase)
        return;
    if (const QString why = folder.whyNotConnectByItself(); !why.isEmpty()) {
        entry.site.databaseSkipped = why;
        emit note(u"the database of the site in %1 is not read: %2"_s.arg(folder.root, why));
        return;
    }
    // Root and stamps are copied into the lambda because an insert into m_sites before the read
    // finishes can invalidate the `entry` reference.
    const QString root = folder.root;
    const QList<QDateTime> stamps = entry.stamps;
    auto *watcher = new QFutureWatcher<SiteDatabaseContent>(this);
    connect(watcher, &QFutureWatcher<SiteDatabaseContent>::finished, this, [this, watcher, root, stamps] {
        const SiteDatabaseContent content = watcher->result();
        // deleteLater, because the watcher is still emitting the signal this lambda runs in.
        watcher->deleteLater();
        const auto read = m_sites.find(root);
        if (read == m_sites.end() || read->stamps != stamps)
            return; // the site was read anew meanwhile, and its database asked again
        read->site.database = content;
        // Names are recomputed so they include what the database added.
        read->names = KnownNamesOf(read->site);
        if (!content.reached)
            emit note(u"the database of the site in %1 was not read: %2"_s.arg(root, content.problem));
        emit siteChanged(root);
    });
    // The future is set after the connect so that the finished signal cannot be missed.
    watcher->setFuture(LoadSiteDatabase(folder.database, folder.charset));
}

const Site *SiteCache::siteFor(const QString &path)
{
    const Entry *entry = entryFor(path);
    return entry ? &entry->site : nullptr;
}

KnownNames SiteCache::namesFor(const QString &path)
{
    const Entry *entry = entryFor(path);
    return entry ? entry->names : KnownNames{};
}

QString SiteCache::charsetFor(const QString &path)
{
    const Entry *entry = entryFor(path);
    return entry ? entry->site.charset() : QString();
}

QStringList SiteCache::fieldsFor(const QString &path)
{
    const Entry *entry = entryFor(path);
    // Until a database read has finished and reached the server, no fields are given.
    if (!entry || !entry->site.database || !entry->site.database->reached)
        return {};
    QStringList fields;
    for (const SiteModel &model : entry->site.database->structure.models) {
        for (const SiteField &field : model.fields) {
            // Removes duplicates across models, keeping the order in which fields are first seen.
            if (!fields.contains(field.name))
                fields.append(field.name);
        }
    }
    return fields;
}
