#pragma once
// "vellumark snippet": the snippet catalogue on the terminal.
//
//   vellumark snippet --list [--page PAGE]
//       One line per row of the catalogue's index, in its order: the entry's id, the page and the
//       caption, separated by TABs, as they stand in the index (a page or caption may begin or end
//       with a space). An entry that several radio buttons pick has a line for each of them, so
//       "list/pubdate" is listed as 上架日期 and as 上传日期. --page keeps the rows of one page.
//   vellumark snippet KEY [--page PAGE] [--lf]
//       The entry's text exactly as stored (CR LF line ends, no line break added). KEY is an
//       entry's id ("content/title"), a caption ("文章标题"), or the last part of an id ("title");
//       --page narrows captions and names to one page.
//   vellumark snippet --delete my/NAME
//       Deletes a tag the user kept ("保存为我的标签").
//
// The user's tags follow the catalogue's rows on the page 我的标签, as my/NAME, a line break, TAB,
// carriage return or "\" in a name written as "\n", "\t", "\r", "\\"; a KEY may name a tag
// either way. A file of tags that cannot be read is said on stderr, and the exit code is 2.

#include "core/SnippetCatalogue.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTextStream;

struct SnippetMatch {
    QStringList ids = {};          // the entries found, each once, in the index's order
    QList<SnippetPick> picks = {}; // the index rows that matched
};

// The entries a key names among the rows of an index: the entry with that id; otherwise every
// entry with a row on the page (any page when it is empty) whose caption, or the last part of
// whose id, is the key. Pages and captions are compared with the white space around them aside.
SnippetMatch FindSnippet(const QList<SnippetPick> &index, const QString &key, const QString &page = QString());

// The command; arguments follow the word "snippet".
int RunSnippetCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
