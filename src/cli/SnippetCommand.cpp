/*
 * Lists the snippet catalogue's index and the user's kept tags, writes one entry's text or one
 * kept tag's builder output, or deletes a kept tag. RunSnippetCommand reads every argument first,
 * then acts in a fixed order: --delete, then --list, then a KEY. A KEY starting with my/ is looked
 * up among the kept tags before the catalogue, and a kept tag is written by running the tag
 * command with its kept values. FindSnippet resolves other keys against the catalogue's rows. The
 * kept tags are read from UserTagsPath whenever they are needed, and a problem reading them gives
 * exit code 2.
 */
#include "cli/SnippetCommand.h"

#include "cli/CommandOutput.h"
#include "cli/HelpText.h"
#include "cli/TagCommand.h"
#include "cli/Terminal.h"
#include "core/UserTags.h"

#include <QTextStream>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// An empty page matches every row; otherwise the two page names are compared with surrounding
// spaces trimmed.
bool OnPage(const SnippetPick &pick, const QString &page)
{
    return page.isEmpty() || pick.page.trimmed() == page.trimmed();
}

// Id, page and caption separated by TABs. This is the --list line on stdout and also each line of
// the ambiguity list on stderr.
void WriteRow(QTextStream &stream, const SnippetPick &pick)
{
    stream << pick.entryId << u'\t' << pick.page << u'\t' << pick.caption << u'\n';
}

// The page the user's own tags are listed on.
const QString kUserTagsPage = u"我的标签"_s;

// The user's tags, or, when their file cannot be read, none and the problem said on stderr.
std::optional<QList<UserTag>> UserTags(QTextStream &err)
{
    // The path is read each time this is called. On a problem, the message names the path and
    // nothing is returned, which callers turn into exit code 2.
    UserTagList list = ReadUserTags(UserTagsPath());
    if (!list.problem.isEmpty()) {
        err << ErrorPrefix(u"vellumark snippet: "_s) << UserTagsPath() << u": "_s << list.problem
            << u"; the file is left as it is\n"_s;
        return std::nullopt;
    }
    return std::move(list.tags);
}

// The tag a key names: "my/NAME" with the name as kept or as listed (escaped).
const UserTag *NamedTag(const QList<UserTag> &tags, const QString &key)
{
    // Exact ids are tried across all tags before escaped names, so a key that one tag has as its
    // id wins over another tag's escaped name. Within a pass, the first tag in list order wins.
    for (const UserTag &tag : tags) {
        if (key == UserTagId(tag))
            return &tag;
    }
    for (const UserTag &tag : tags) {
        if (key == u"my/"_s + EscapedTagName(tag.name))
            return &tag;
    }
    return nullptr;
}

// Writes a tag of the user's as its builder writes it for the values kept: "vellumark tag" with
// those values as options.
int WriteUserTag(const UserTag &tag, bool lf, QTextStream &out, QTextStream &err)
{
    const QList<TagKind> kinds = TagKinds();
    // The builder is found by name among TagKinds; a name it no longer has gives exit code 1 and
    // writes nothing.
    const auto kind = std::find_if(kinds.cbegin(), kinds.cend(), [&tag](const TagKind &known) { return known.name == tag.builder; });
    if (kind == kinds.cend()) {
        err << ErrorPrefix(u"vellumark snippet: "_s) << u"\""_s << UserTagId(tag)
            << u"\" was kept for a builder this version has not: "_s << tag.builder << u"\n"_s;
        return 1;
    }
    QStringList arguments{tag.builder};
    // Options follow the order of the builder's inputs, and only kept values are passed; kept
    // values for inputs the builder lacks are dropped. With inputs a and b and only b kept as 5,
    // the arguments are {builder, "--b", "5", "--charset", "utf-8"}.
    for (const TagInput &input : kind->inputs) {
        if (const auto value = tag.inputs.constFind(input.option); value != tag.inputs.cend())
            arguments << u"--"_s + input.option << *value;
    }
    // Any charset other than Utf8 is passed as gbk.
    arguments << u"--charset"_s << (tag.charset == HeaderBytes::Utf8 ? u"utf-8"_s : u"gbk"_s);
    QString text;
    // The tag command writes into a string so that its line ends can be changed as a whole. The
    // flush puts all of its output into text before text is used, and the tag command's exit code
    // is returned.
    QTextStream composed(&text);
    const int code = RunTagCommand(arguments, composed, err);
    composed.flush();
    out << WithLineEnds(text, lf);
    return code;
}

void WriteSnippetHelp(QTextStream &out)
{
    constexpr qsizetype kColumn = 18;
    HelpText help(Terminal().width);
    help.line(u"Usage: vellumark snippet --list [--page PAGE]"_s)
        .line(u"       vellumark snippet KEY [--page PAGE] [--lf]"_s)
        .line(u"       vellumark snippet --delete my/NAME"_s)
        .blank()
        .paragraph(u"--list writes one line per row of the catalogue's index: the entry's id, its page and the "
                   u"caption of the radio button that picks it (or what a builder uses it for), separated by TABs. "
                   u"An entry picked by several radio buttons has a line for each. The tags kept in the window with "
                   u"\"保存为我的标签\" follow, on the page 我的标签, as my/NAME: with that KEY, their builder's text for "
                   u"the values and the site charset kept. A line break, TAB, carriage return or backslash in a name "
                   u"is listed as \\n, \\t, \\r or \\\\, and a KEY may give it either way. --delete my/NAME deletes "
                   u"one; the window's \"管理我的标签\" deletes and renames them too. A file of tags that cannot be "
                   u"read (my-tags.ini in the configuration folder) is said on stderr and left as it is, and the exit "
                   u"code is 2."_s)
        .blank()
        .paragraph(u"With a KEY, writes the entry's text as the window writes it into its output box, byte for "
                   u"byte (CR LF line ends, no line break added). KEY is an entry's id (content/title), a caption "
                   u"(文章标题) or the last part of an id (title). A KEY that several entries answer to writes "
                   u"nothing: they are listed on stderr with their ids, pages and captions, and the exit code is "
                   u"2. An id always picks exactly one entry (vellumark snippet content/pubdate)."_s)
        .blank()
        .line(u"Options:"_s)
        .row(u"--page PAGE"_s, u"only the rows of this page (首页标签, 列表标签, 内容标签, SQL调用整理, ...)"_s, kColumn)
        .row(u"--lf"_s, u"LF line ends instead of CR LF"_s, kColumn)
        .row(u"--delete my/NAME"_s, u"delete a tag kept with \"保存为我的标签\""_s, kColumn)
        .row(u"-h, --help"_s, u"this help"_s, kColumn);
    out << help.text();
}

} // namespace

// An exact id is tried first, on every page, and all of its rows are kept. Failing that, the
// trimmed key matches a trimmed caption or an id's last part on the chosen page, and a blank key
// matches nothing. ids lists each entry once, in order of first match, while picks keeps every
// row. So "title", with ids a/title and b/title, gives two ids and is ambiguous.
SnippetMatch FindSnippet(const QList<SnippetPick> &index, const QString &key, const QString &page)
{
    SnippetMatch match;
    const auto add = [&match](const SnippetPick &pick) {
        match.picks.append(pick);
        if (!match.ids.contains(pick.entryId))
            match.ids.append(pick.entryId);
    };
    for (const SnippetPick &pick : index) {
        if (pick.entryId == key)
            add(pick);
    }
    if (!match.ids.isEmpty())
        return match;
    const QString trimmedKey = key.trimmed();
    if (trimmedKey.isEmpty())
        return match;
    for (const SnippetPick &pick : index) {
        if (OnPage(pick, page)
            && (pick.caption.trimmed() == trimmedKey || pick.entryId.section(u'/', -1) == trimmedKey))
            add(pick);
    }
    return match;
}

int RunSnippetCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const QString prefix = ErrorPrefix(u"vellumark snippet: "_s);
    const QString seeHelp = u"; see \"vellumark snippet --help\".\n"_s;
    bool list = false;
    bool lf = false;
    std::optional<QString> toDelete;
    QString page;
    std::optional<QString> key;
    // Arguments are read in order and the first mistake ends the reading, so "--bogus --help"
    // reports the option while "--help --bogus" prints help.
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString &argument = arguments[index];
        if (argument == u"--help"_s || argument == u"-h"_s) {
            WriteSnippetHelp(out);
            return 0;
        }
        if (argument == u"--list"_s) {
            list = true;
        } else if (argument == u"--lf"_s) {
            lf = true;
        } else if (argument == u"--delete"_s) {
            if (index + 1 == arguments.size()) {
                err << prefix << u"--delete needs a tag: my/NAME"_s << seeHelp;
                return 2;
            }
            toDelete = arguments[++index];
        } else if (argument.startsWith(u"--delete="_s)) {
            // mid(9) skips "--delete=" and mid(7) below skips "--page="; a "--page=" with nothing
            // after it leaves no page filter.
            toDelete = argument.mid(9);
        } else if (argument == u"--page"_s) {
            if (index + 1 == arguments.size()) {
                err << prefix << u"--page needs a value"_s << seeHelp;
                return 2;
            }
            page = arguments[++index];
        } else if (argument.startsWith(u"--page="_s)) {
            page = argument.mid(7);
        } else if (argument.startsWith(u"--"_s)) {
            err << prefix << u"unknown option "_s << argument << seeHelp;
            return 2;
        } else if (key) {
            err << prefix << u"one entry at a time: \""_s << *key << u"\" and \""_s << argument << u"\""_s << seeHelp;
            return 2;
        } else {
            key = argument;
        }
    }

    // Deleting takes the tag alone; --page and --lf are accepted here and have no effect.
    if (toDelete) {
        if (list || key) {
            err << prefix << u"--delete takes one tag and nothing else"_s << seeHelp;
            return 2;
        }
        if (!toDelete->startsWith(u"my/"_s)) {
            err << prefix << u"only the tags kept with \"保存为我的标签\" can be deleted: my/NAME, not \""_s << *toDelete
                << u"\""_s << seeHelp;
            return 2;
        }
        const std::optional<QList<UserTag>> tags = UserTags(err);
        if (!tags)
            return 2;
        // NamedTag accepts the name as kept or escaped, and the name as kept is what DeleteUserTag
        // gets.
        const UserTag *tag = NamedTag(*tags, *toDelete);
        if (!tag) {
            err << prefix << u"there is no tag \""_s << *toDelete << u"\"; \"vellumark snippet --list --page 我的标签\" lists them.\n"_s;
            return 2;
        }
        const IniUpdate update = DeleteUserTag(UserTagsPath(), tag->name);
        if (!update.problem.isEmpty()) {
            err << prefix << UserTagsPath() << u": "_s << update.problem << u'\n';
            return 2;
        }
        return 0;
    }

    const SnippetCatalogue &catalogue = SnippetCatalogue::instance();
    if (list) {
        if (key) {
            err << prefix << u"--list takes no entry"_s << seeHelp;
            return 2;
        }
        for (const SnippetPick &pick : catalogue.picks()) {
            if (OnPage(pick, page))
                WriteRow(out, pick);
        }
        // The tags file is read only when the page filter is empty or is the user's tags page, so
        // listing another page does not fail on an unreadable file.
        if (!OnPage(SnippetPick{.entryId = {}, .page = kUserTagsPage, .isPick = true, .caption = {}}, page))
            return 0;
        const std::optional<QList<UserTag>> tags = UserTags(err);
        if (!tags)
            return 2;
        for (const UserTag &tag : *tags) {
            // Names are escaped so that a line break or TAB in one cannot split or shift a row.
            const QString name = EscapedTagName(tag.name);
            WriteRow(out, {.entryId = u"my/"_s + name, .page = kUserTagsPage, .isPick = true, .caption = name});
        }
        return 0;
    }
    if (!key) {
        err << prefix << u"name an entry, or give --list"_s << seeHelp;
        return 2;
    }

    // A my/ key that no kept tag answers to falls through to the catalogue search; the page filter
    // is not applied to kept tags.
    if (key->startsWith(u"my/"_s)) {
        const std::optional<QList<UserTag>> tags = UserTags(err);
        if (!tags)
            return 2;
        if (const UserTag *tag = NamedTag(*tags, *key))
            return WriteUserTag(*tag, lf, out, err);
    }
    const SnippetMatch match = FindSnippet(catalogue.picks(), *key, page);
    // No match gives exit code 1, unlike an ambiguous key's 2.
    if (match.ids.isEmpty()) {
        err << prefix << u"no entry is named \""_s << *key << u"\""_s
            << (page.isEmpty() ? QString() : u" on page \""_s + page + u"\""_s)
            << u"; \"vellumark snippet --list\" lists them.\n"_s;
        return 1;
    }
    if (match.ids.size() > 1) {
        err << prefix << u"\""_s << *key << u"\" names "_s << match.ids.size()
            << u" entries; give one of their ids, or --page:\n"_s;
        // A row that two radio buttons share with the same caption is written once.
        QList<SnippetPick> written;
        // Each row is checked against those already met, so a repeated id, page and caption prints
        // only on its first appearance.
        for (const SnippetPick &pick : match.picks) {
            const bool seen = std::any_of(written.cbegin(), written.cend(), [&pick](const SnippetPick &row) {
                return row.entryId == pick.entryId && row.page == pick.page && row.caption == pick.caption;
            });
            if (!seen)
                WriteRow(err, pick);
            written.append(pick);
        }
        return 2;
    }
    // Exactly one entry: its text, with line ends as WithLineEnds makes them for --lf, is the
    // whole output.
    out << WithLineEnds(catalogue.text(match.ids.first()), lf);
    return 0;
}
