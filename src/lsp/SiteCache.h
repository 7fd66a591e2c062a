#pragma once
// The DedeCMS sites the server's documents lie in: each site's folder read once and again when
// its files change (data/common.inc.php, data/config.cache.inc.php, include/extend.func.php,
// include/taglib), and its database read on a thread of its own when the program may connect by
// itself (a server on this computer named in files the user owns). What the checker, the
// charset and the completion of a document learn from its site comes from here.

#include "core/TemplateChecker.h"
#include "core/site/Site.h"

#include <QDateTime>
#include <QHash>
#include <QObject>

#include <functional>

class SiteCache : public QObject {
    Q_OBJECT
public:
    explicit SiteCache(QObject *parent = nullptr);

    // The site the file lies in; nothing when it lies in none.
    const Site *siteFor(const QString &path);
    // What the checker knows of the file's site (nothing known without one).
    KnownNames namesFor(const QString &path);
    // The site's charset ("utf-8", "gbk"), or empty.
    QString charsetFor(const QString &path);
    // The custom fields of the site's content models.
    QStringList fieldsFor(const QString &path);

signals:
    // The site's database was read (or failed): what its documents know has changed.
    void siteChanged(const QString &root);
    // Something for the log: why the database is not read, or what failed.
    void note(const QString &text);

private:
    struct Entry {
        Site site;
        QList<QDateTime> stamps; // of the files the folder's facts come from
        KnownNames names;
        bool databaseAsked = false;
    };
    static QList<QDateTime> stampsOf(const QString &root);
    Entry *entryFor(const QString &path);
    void readDatabase(Entry &entry);

    QHash<QString, QString> m_rootOfFolder; // a document's folder → its site's root, "" for none
    QHash<QString, Entry> m_sites;          // by root
};
