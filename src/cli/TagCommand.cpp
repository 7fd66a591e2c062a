/*
 * Runs the "tag" command: it turns the core's builder descriptions into command-line kinds once,
 * reads the options after the kind's name into the values a builder takes, and writes the composed
 * text. Builders() fills a static list on its first call, and FindBuilder, TagKinds, TagKindNames
 * and both help writers all read that list. RunTagCommand checks the kind, then reads the options
 * left to right, stopping at the first help request or mistake. Only once every option is read
 * does it note problems with the values, compose the text, write the messages and any dropped
 * headers, and write the text with the chosen line ends.
 */
#include "cli/TagCommand.h"

#include "cli/CommandOutput.h"
#include "cli/HelpText.h"
#include "cli/Terminal.h"
#include "core/BuilderDescriptions.h"

#include <QHash>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Keeps the core's description next to the kind made from it, because RunTagCommand checks the
// given texts against the description's inputs with InputValueProblem.
struct Builder {
    BuilderDescription description = {};
    TagKind kind = {};
};

// For a choice, initial holds the initial item's index in decimal, so initialItem 2 gives "2"; for
// an input box it holds the initial text. WriteKindHelp reads the index back with toInt.
TagInput ToTagInput(const InputDescription &input)
{
    const bool choice = TakesAnItem(input.kind);
    return {.option = input.option,
            .caption = input.caption,
            .items = input.items,
            .initial = choice ? QString::number(input.initialItem) : input.initialText};
}

// Every builder of the core's, in its order.
const QList<Builder> &Builders()
{
    // The lambda runs only on the first call, and the list is not changed afterwards, so the
    // pointers FindBuilder returns stay valid.
    static const QList<Builder> builders = [] {
        QList<Builder> described;
        for (const BuilderDescription &description : BuilderDescriptions()) {
            TagKind kind{.name = description.name, .place = description.place, .button = description.button,
                         .inputs = {}, .countsBytes = description.countsBytes};
            for (const InputDescription &input : description.inputs)
                kind.inputs.append(ToTagInput(input));
            described.append({.description = description, .kind = kind});
        }
        return described;
    }();
    return builders;
}

// Compares names exactly and with case. Null when no kind matches, which RunTagCommand reports as
// an unknown kind with exit status 2.
const Builder *FindBuilder(const QString &name)
{
    for (const Builder &builder : Builders()) {
        if (builder.kind.name == name)
            return &builder;
    }
    return nullptr;
}

// Only these exact spellings count; "--help=x" is not help, and RunTagCommand says that help takes
// no value.
bool AsksForHelp(const QString &argument)
{
    return argument == u"--help"_s || argument == u"-h"_s;
}

// Where the descriptions of kinds and options start, and a choice's items.
constexpr qsizetype kColumn = 28;
// Two past kColumn, so a choice's numbered items stand indented under the description of its row.
constexpr qsizetype kItemIndent = 30;
constexpr qsizetype kStatusColumn = 5; // the exit statuses' descriptions

void WriteUsage(QTextStream &out)
{
    HelpText help(Terminal().width);
    help.line(u"Usage: vellumark tag KIND [options]"_s)
        .paragraph(u"Writes the text a builder of the window writes into its output box, as the copy button "
                   u"copies it (CR LF line ends, no line break added at the end), and any message the window "
                   u"shows to stderr."_s)
        .blank()
        .line(u"Kinds:"_s);
    for (const Builder &builder : Builders())
        help.row(builder.kind.name, builder.kind.place, kColumn);
    help.blank().paragraph(u"\"vellumark tag KIND --help\" lists a kind's options."_s);
    out << help.text();
}

void WriteKindHelp(QTextStream &out, const Builder &builder)
{
    const TagKind &kind = builder.kind;
    HelpText help(Terminal().width);
    help.line(u"Usage: vellumark tag "_s + kind.name + u" [options]"_s)
        .paragraph(u"Writes the text that "_s + kind.place + u" writes into its output box on \""_s + kind.button
                   + u"\", as the copy button copies it. An option left out keeps the form's initial value."_s)
        .blank()
        .line(u"Options (the caption on the form, then the initial value):"_s);
    for (const TagInput &input : kind.inputs) {
        // A choice is told from an input box by having items, the same test RunTagCommand uses
        // when it stores a value.
        const bool choice = !input.items.isEmpty();
        const QString term = u"--"_s + input.option + (choice ? u" ITEM"_s : u" TEXT"_s);
        if (!choice) {
            help.row(term, input.caption + u"  (initial: "_s
                         + (input.initial.isEmpty() ? u"empty"_s : u'"' + input.initial + u'"') + u')',
                     kColumn);
            continue;
        }
        // For a choice, initial is an item's index, so the row shows the index and that item's
        // text: initial "1" with items {"A", "B"} shows "1 B". QList::value gives an empty string
        // for an index out of range.
        help.row(term, input.caption + u"  (initial: "_s + input.initial + u' '
                     + input.items.value(input.initial.toInt()) + u')', kColumn);
        for (qsizetype index = 0; index < input.items.size(); ++index)
            help.line(QString(kItemIndent, u' ') + QString::number(index) + u"  "_s + input.items[index]);
    }
    // Only kinds that count bytes mention the title and summary lengths; both wordings give gbk as
    // the default.
    help.row(u"--charset gbk|utf-8"_s,
             builder.kind.countsBytes
                 ? u"the site's charset: the title and summary lengths count its bytes, and a tag header "
                   u"longer than 1,024 of them is dropped by DedeCMS (initial: gbk)"_s
                 : u"the site's charset: a tag header longer than 1,024 of its bytes is dropped by DedeCMS "
                   u"(initial: gbk)"_s,
             kColumn);
    help.row(u"--lf"_s, u"LF line ends instead of CR LF"_s, kColumn)
        .row(u"-h, --help"_s, u"this help"_s, kColumn)
        .blank()
        .paragraph(u"A TEXT is taken as typed into the box. An ITEM is an item's index or its text (white space "
                   u"around it aside). A value may also follow \"=\", as in --"_s
                   + kind.inputs.first().option + u"=VALUE."_s)
        .blank()
        .line(u"Exit status:"_s)
        .row(u"0"_s, u"the text was written; any message about a value is on stderr"_s, kStatusColumn)
        .row(u"1"_s, u"a tag header passes 1,024 bytes in the site's charset, so DedeCMS drops it (the text "
                     u"is written all the same), or the values give no text"_s, kStatusColumn)
        .row(u"2"_s, u"a mistake in the command: an unknown kind or option, a missing or wrong value"_s, kStatusColumn);
    out << help.text();
}

// The index of the item the value names: its text exactly, its index in decimal digits, or its
// text with the white space around both aside (items may end with a space).
std::optional<int> ItemIndex(const QStringList &items, const QString &value)
{
    // The exact text is tried first, so an item whose text is made of digits, such as "10", is
    // found by its text before the value is read as an index.
    if (const qsizetype exact = items.indexOf(value); exact >= 0)
        return int(exact);
    // At most nine digits, so toInt stays within int, and the value cannot be negative. An index
    // of items.size() or more gives nothing, and the trimmed texts are not tried.
    const bool digits = !value.isEmpty() && value.size() <= 9
        && std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (digits) {
        const int index = value.toInt();
        if (index < items.size())
            return index;
        return std::nullopt;
    }
    const QString trimmed = value.trimmed();
    for (qsizetype index = 0; index < items.size(); ++index) {
        // An empty or blank value never matches, not even an item that is itself blank.
        if (!trimmed.isEmpty() && items[index].trimmed() == trimmed)
            return int(index);
    }
    return std::nullopt;
}

// "gbk" or "utf-8", in any case; nothing for any other name.
std::optional<HeaderBytes> CharsetNamed(const QString &name)
{
    // Any case is accepted, so "GBK" and "Utf-8" both count, but "utf8" does not.
    const QString lower = name.toLower();
    if (lower == u"gbk"_s)
        return HeaderBytes::Gbk;
    if (lower == u"utf-8"_s)
        return HeaderBytes::Utf8;
    return std::nullopt;
}

// Exact, case-sensitive match on the option's name without its leading "--"; null when the kind
// has no such input.
const TagInput *FindInput(const TagKind &kind, const QString &option)
{
    for (const TagInput &input : kind.inputs) {
        if (input.option == option)
            return &input;
    }
    return nullptr;
}

} // namespace

QString TagKindNames()
{
    QStringList names;
    for (const Builder &builder : Builders())
        names.append(builder.kind.name);
    return names.join(u", "_s);
}

QList<TagKind> TagKinds()
{
    QList<TagKind> kinds;
    for (const Builder &builder : Builders())
        kinds.append(builder.kind);
    return kinds;
}

int RunTagCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // With no kind there is nothing to run: exit status 2, with the kinds listed.
    if (arguments.isEmpty()) {
        err << ErrorPrefix(u"vellumark tag: "_s) << u"name a kind: "_s << TagKindNames() << u".\n"_s;
        return 2;
    }
    // Only the first argument can ask for the general help; a help request after the kind shows
    // that kind's options.
    if (AsksForHelp(arguments.first())) {
        WriteUsage(out);
        return 0;
    }
    const Builder *builder = FindBuilder(arguments.first());
    if (!builder) {
        err << ErrorPrefix(u"vellumark tag: "_s) << u"unknown kind \""_s << arguments.first() << u"\"; the kinds are "_s << TagKindNames()
            << u".\n"_s;
        return 2;
    }
    const TagKind &kind = builder->kind;
    // Notes about values use this prefix as it stands; errors use the ErrorPrefix form.
    const QString notePrefix = u"vellumark tag "_s + kind.name + u": "_s;
    const QString prefix = ErrorPrefix(notePrefix);
    const QString seeHelp = u"; see \"vellumark tag "_s + kind.name + u" --help\".\n"_s;

    bool lf = false;
    BuilderValues given;
    const QStringList options = arguments.mid(1);
    // Options are read in order, so an earlier mistake returns 2 before a later --help is seen.
    for (qsizetype index = 0; index < options.size(); ++index) {
        const QString &argument = options[index];
        if (AsksForHelp(argument)) {
            WriteKindHelp(out, *builder);
            return 0;
        }
        if (argument == u"--lf"_s) {
            lf = true;
            continue;
        }
        // Rejects "--" alone and anything that does not begin with "--".
        if (!argument.startsWith(u"--"_s) || argument.size() == 2) {
            err << prefix << u"unexpected argument \""_s << argument << u"\": options begin with --"_s << seeHelp;
            return 2;
        }
        QString name = argument.mid(2);
        std::optional<QString> value;
        // Splits at the first "=", so "--title=a=b" gives the value "a=b". "--title=" gives an
        // empty value, and the next argument is then not taken.
        if (const qsizetype equals = name.indexOf(u'='); equals >= 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        }
        if (name == u"charset"_s) {
            // Without "=", the next argument is always taken as the charset. "--charset" as the
            // last argument has no value and fails with exit status 2.
            if (!value && index + 1 < options.size())
                value = options[++index];
            const std::optional<HeaderBytes> charset = value ? CharsetNamed(*value) : std::nullopt;
            if (!charset) {
                err << prefix << u"--charset needs gbk or utf-8"_s << seeHelp;
                return 2;
            }
            given.charset = *charset;
            continue;
        }
        const TagInput *input = FindInput(kind, name);
        if (!input) {
            // "--lf" and "--help" spelled exactly were handled above, so reaching here with those
            // names means a value was attached, as in "--lf=x".
            if (name == u"lf"_s || name == u"help"_s)
                err << prefix << u"--"_s << name << u" takes no value"_s << seeHelp;
            else
                err << prefix << u"unknown option --"_s << name << seeHelp;
            return 2;
        }
        if (!value) {
            // The next argument is taken whatever it looks like, so "--title --lf" makes the title
            // "--lf".
            if (index + 1 == options.size()) {
                err << prefix << u"--"_s << name << u" needs a value"_s << seeHelp;
                return 2;
            }
            value = options[++index];
        }
        // Input boxes keep the text as given; choices are stored as the item's index.
        if (input->items.isEmpty()) {
            given.texts.insert(name, *value);
            continue;
        }
        const std::optional<int> item = ItemIndex(input->items, *value);
        if (!item) {
            err << prefix << u"--"_s << name << u": \""_s << *value << u"\" is none of the items of "_s
                << input->caption << u"; give an index or an item's text:\n"_s;
            for (qsizetype number = 0; number < input->items.size(); ++number)
                err << u"  "_s << number << u"  "_s << input->items[number] << u'\n';
            return 2;
        }
        given.choices.insert(name, *item);
    }

    // What the window's status line says of the values, in the order of the form.
    for (const InputDescription &input : builder->description.inputs) {
        // Only texts given on the command line are checked. A problem is a note on stderr and does
        // not change the exit status.
        if (const auto value = given.texts.constFind(input.option); value != given.texts.cend()) {
            if (const QString problem = InputValueProblem(input, *value); !problem.isEmpty())
                err << notePrefix << problem << u'\n';
        }
    }
    // Inputs left out are not in given, which leaves them at the form's initial values.
    const ComposedText composed = *ComposeBuilder(kind.name, given);
    // Each entry pairs an option with what was taken in place of its text; the note repeats the
    // text that was given.
    for (const auto &[option, taken] : composed.unreadNumbers)
        err << notePrefix << u"--"_s << option << u": \""_s << given.texts.value(option) << u"\" "_s << taken
            << u", as the window does\n"_s;
    for (const Message &message : composed.messages)
        WriteMessage(err, message);
    // The messages are written first, so a refused text still explains itself; nothing goes to
    // out.
    if (!composed.text)
        return 1; // refused: the window leaves its output box as it is
    // A header DedeCMS drops: the text is written as the window writes it, and the exit says so.
    const QStringList dropped = DroppedHeaders(*composed.text, given.charset);
    for (const QString &said : dropped)
        err << prefix << said << u'\n';
    // CopiedText gives the text as the copy button copies it, and --lf switches its line ends to
    // LF. A dropped header still gets the text written, with exit status 1.
    out << WithLineEnds(CopiedText(*composed.text), lf);
    return dropped.isEmpty() ? 0 : 1;
}
