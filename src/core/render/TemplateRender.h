#pragma once
// Renders a DedeCMS template with the site's own rows, the way DedeCMS builds the page, without
// PHP and without writing anything: its own read-only connection to the site's database (made as
// SiteDatabase makes them), prepared SELECTs with bound values only.
//
// What is rendered: global.* (data/config.cache.inc.php over the sysconfig table, and the URLs
// DedeCMS derives from cfg_cmspath), field.* of an archive (--aid, with its model's add table)
// or of a column (--tid), include (the site's template folder), arclist and its aliases,
// channel, type, list and pagelist (a list page's first page), sql (a single SELECT alone, in a
// read-only transaction with a time limit), and function="…" with DedeCMS's common helpers.
// {dede:php}, runphp and functions not known here are never run: inside an HTML tag they give
// nothing, elsewhere a visible placeholder, and each is named in notPreviewed.

#include "core/site/Site.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

struct RenderRequest {
    QString templatePath;         // the template file; include names are read beside the site's templates
    std::optional<QString> text;  // the template's text, when already read (an editor's buffer)
    int archive = 0;              // --aid: the archive an article template shows
    int column = 0;               // --tid: the column a list or cover template shows
    int page = 1;                 // --page: a list page's number
};

struct RenderResult {
    QByteArray html;          // in the template's encoding
    QString charset;          // "utf-8" or "gbk"
    QStringList notPreviewed; // what was not run, a line each: "{dede:php} at line 4"
    QString problem;          // why nothing could be rendered (no database, a table missing)
};

RenderResult RenderTemplate(const Site &site, const RenderRequest &request);

// DedeCMS's cn_substr on a text: the first `length` bytes in the charset ("gbk" counts two bytes
// a Chinese character and never splits one; "utf-8" keeps adding characters while the bytes
// kept are fewer than the length plus the next character's bytes, so it can overrun).
QString CutLikeDedeCms(const QString &text, int length, const QString &charset);

// PHP's date() format letters DedeCMS templates use (Y y m n d j H G h g i s A a U), for a Unix
// time shown `hoursFromUtc` ahead of UTC (cfg_cli_time).
QString FormatPhpDate(const QString &format, qint64 time, double hoursFromUtc);

// Why a {dede:sql} statement is not run, or empty when it is a single plain SELECT.
QString WhyNotRunSql(const QString &statement);
