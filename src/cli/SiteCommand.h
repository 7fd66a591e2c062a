#pragma once
// "vellumark site": what the program finds of a DedeCMS site (core/site/Site.h).
//
//   vellumark site [DIR] [--site DIR] [--db URL] [--format text|json]
//       The site's root, charset, template folder, whether its database was read (or why not),
//       and the counts of its columns, models, tags and functions. DIR (default: the current
//       folder) is where the site is looked for, walking up to data/common.inc.php; --site names
//       the site's folder outright and --db its database (mysql://USER@HOST[:PORT]/DB?prefix=dede_
//       or sqlite:PATH), which lets the program connect where it would not by itself (a remote
//       host, files of another user). The password comes from the site's data/common.inc.php or
//       VELLUMARK_DB_PASSWORD.
//   vellumark site columns [DIR] [options]
//       The column tree: id, name, model and flags (cover, link, hidden), children indented.
//
// Exit code 0 when the site was found (and, for columns, its database read), 1 when not, 2 for
// a mistake in the arguments.

#include <QByteArrayList>

class QTextStream;

int RunSiteCommand(const QByteArrayList &arguments, QTextStream &out, QTextStream &err);
