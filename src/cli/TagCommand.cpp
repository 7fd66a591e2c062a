#include "cli/TagCommand.h"

#include "cli/CommandOutput.h"
#include "cli/HelpText.h"
#include "cli/Terminal.h"
#include "core/AddfieldsComposer.h"
#include "core/ArclistComposer.h"
#include "core/BuilderDescriptions.h"
#include "core/ChannelComposer.h"
#include "core/Html5SlideshowComposer.h"
#include "core/ListComposer.h"
#include "core/SlideshowComposer.h"

#include <QHash>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// What a builder gives: the output box's new text (none when the window refuses and leaves the
// box as it is), and the messages the window shows before it writes the text.
struct Composed {
    std::optional<QString> text = {};
    QList<Message> messages = {};
    // The options whose text gives no number, each with what the builder takes instead (as the
    // window does): "rows" and "is not a number; the tag takes 0".
    QList<std::pair<QString, QString>> unreadNumbers = {};
};

// The values given on the command line by option name: input boxes' texts as typed, choices as
// the index of the item chosen.
struct GivenValues {
    QHash<QString, QString> texts = {};
    QHash<QString, int> choices = {};
    HeaderBytes charset = HeaderBytes::Gbk; // the site's, for the builders that write byte lengths
};

struct Builder {
    BuilderDescription description = {};
    TagKind kind = {};
    std::function<Composed(const GivenValues &)> compose = {};
    bool countsBytes = false; // writes titlelen or infolen, so takes --charset
};

TagInput ToTagInput(const InputDescription &input)
{
    const bool choice = TakesAnItem(input.kind);
    return {.option = input.option,
            .caption = input.caption,
            .items = input.items,
            .initial = choice ? QString::number(input.initialItem) : input.initialText};
}

// A builder from its description: the request starts from every input's initial value, which is
// the form's initial state; a value given replaces it.
template <typename Request>
Builder MakeBuilder(const BuilderDescription &description, const QList<RequestInput<Request>> &inputs,
                    const std::function<Composed(const Request &)> &compose)
{
    TagKind kind{.name = description.name, .place = description.place, .button = description.button, .inputs = {}};
    for (const InputDescription &input : description.inputs)
        kind.inputs.append(ToTagInput(input));
    return {.description = description,
            .kind = kind,
            .compose = [inputs, compose](const GivenValues &given) {
                Request request = InitialRequest(inputs);
                if constexpr (requires(Request other) { other.charset; })
                    request.charset = given.charset;
                QList<std::pair<QString, QString>> unreadNumbers;
                for (const RequestInput<Request> &input : inputs) {
                    const InputDescription &facts = input.description;
                    if (!TakesAnItem(facts.kind)) {
                        if (const auto value = given.texts.constFind(facts.option); value != given.texts.cend()) {
                            input.setText(request, *value);
                            if (const std::optional<QString> taken = facts.unreadNumber ? facts.unreadNumber(*value)
                                                                                         : std::nullopt)
                                unreadNumbers.append({facts.option, *taken});
                        }
                    } else if (const auto index = given.choices.constFind(facts.option);
                               index != given.choices.cend()) {
                        input.choose(request, *index);
                    }
                }
                Composed composed = compose(request);
                composed.unreadNumbers = unreadNumbers;
                return composed;
            },
            .countsBytes = requires(Request request) { request.charset; }};
}

Builder ArclistBuilder()
{
    return MakeBuilder<ArclistRequest>(ArclistDescription(), ArclistInputs(), [](const ArclistRequest &request) {
        const ArclistResult result = ComposeArclist(request);
        return Composed{.text = result.text, .messages = result.messages};
    });
}

Builder ListBuilder()
{
    return MakeBuilder<ListRequest>(ListDescription(), ListInputs(), [](const ListRequest &request) {
        return Composed{.text = ComposeList(request), .messages = {}};
    });
}

Builder ChannelBuilder()
{
    return MakeBuilder<ChannelRequest>(ChannelDescription(), ChannelInputs(), [](const ChannelRequest &request) {
        const ChannelResult result = ComposeChannel(request);
        Composed composed{.text = result.text, .messages = {}};
        if (result.message)
            composed.messages.append(*result.message);
        return composed;
    });
}

Builder AddfieldsBuilder()
{
    return MakeBuilder<AddfieldsRequest>(AddfieldsDescription(), AddfieldsInputs(),
                                         [](const AddfieldsRequest &request) {
                                             const AddfieldsResult result = ComposeAddfields(request);
                                             Composed composed{.text = result.text, .messages = {}};
                                             if (result.message)
                                                 composed.messages.append(*result.message);
                                             return composed;
                                         });
}

Builder SlideshowBuilder()
{
    return MakeBuilder<SlideshowRequest>(SlideshowDescription(), SlideshowInputs(),
                                         [](const SlideshowRequest &request) {
                                             return Composed{.text = ComposeSlideshow(request), .messages = {}};
                                         });
}

Builder Html5SlideshowBuilder()
{
    return MakeBuilder<SlideshowRequest>(Html5SlideshowDescription(), Html5SlideshowInputs(),
                                         [](const SlideshowRequest &request) {
                                             return Composed{.text = ComposeHtml5Slideshow(request), .messages = {}};
                                         });
}

const QList<Builder> &Builders()
{
    static const QList<Builder> builders = {ArclistBuilder(),   ListBuilder(),      ChannelBuilder(),
                                            AddfieldsBuilder(), SlideshowBuilder(), Html5SlideshowBuilder()};
    return builders;
}

const Builder *FindBuilder(const QString &name)
{
    for (const Builder &builder : Builders()) {
        if (builder.kind.name == name)
            return &builder;
    }
    return nullptr;
}

bool AsksForHelp(const QString &argument)
{
    return argument == u"--help"_s || argument == u"-h"_s;
}

// Where the descriptions of kinds and options start, and a choice's items.
constexpr qsizetype kColumn = 28;
constexpr qsizetype kItemIndent = 30;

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
        const bool choice = !input.items.isEmpty();
        const QString term = u"--"_s + input.option + (choice ? u" ITEM"_s : u" TEXT"_s);
        if (!choice) {
            help.row(term, input.caption + u"  (initial: "_s
                         + (input.initial.isEmpty() ? u"empty"_s : u'"' + input.initial + u'"') + u')',
                     kColumn);
            continue;
        }
        help.row(term, input.caption + u"  (initial: "_s + input.initial + u' '
                     + input.items.value(input.initial.toInt()) + u')', kColumn);
        for (qsizetype index = 0; index < input.items.size(); ++index)
            help.line(QString(kItemIndent, u' ') + QString::number(index) + u"  "_s + input.items[index]);
    }
    if (builder.countsBytes)
        help.row(u"--charset gbk|utf-8"_s,
                 u"the site's charset, which the title and summary lengths count bytes of (initial: gbk)"_s,
                 kColumn);
    help.row(u"--lf"_s, u"LF line ends instead of CR LF"_s, kColumn)
        .row(u"-h, --help"_s, u"this help"_s, kColumn)
        .blank()
        .paragraph(u"A TEXT is taken as typed into the box. An ITEM is an item's index or its text (white space "
                   u"around it aside). A value may also follow \"=\", as in --"_s
                   + kind.inputs.first().option + u"=VALUE."_s);
    out << help.text();
}

// The index of the item the value names: its text exactly, its index in decimal digits, or its
// text with the white space around both aside (items may end with a space).
std::optional<int> ItemIndex(const QStringList &items, const QString &value)
{
    if (const qsizetype exact = items.indexOf(value); exact >= 0)
        return int(exact);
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
        if (!trimmed.isEmpty() && items[index].trimmed() == trimmed)
            return int(index);
    }
    return std::nullopt;
}

// "gbk" or "utf-8", in any case; nothing for any other name.
std::optional<HeaderBytes> CharsetNamed(const QString &name)
{
    const QString lower = name.toLower();
    if (lower == u"gbk"_s)
        return HeaderBytes::Gbk;
    if (lower == u"utf-8"_s)
        return HeaderBytes::Utf8;
    return std::nullopt;
}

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
    for (const Builder &builder : Builders()) {
        kinds.append(builder.kind);
        kinds.last().countsBytes = builder.countsBytes;
    }
    return kinds;
}

int RunTagCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.isEmpty()) {
        err << ErrorPrefix(u"vellumark tag: "_s) << u"name a kind: "_s << TagKindNames() << u".\n"_s;
        return 2;
    }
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
    const QString notePrefix = u"vellumark tag "_s + kind.name + u": "_s;
    const QString prefix = ErrorPrefix(notePrefix);
    const QString seeHelp = u"; see \"vellumark tag "_s + kind.name + u" --help\".\n"_s;

    bool lf = false;
    GivenValues given;
    const QStringList options = arguments.mid(1);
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
        if (!argument.startsWith(u"--"_s) || argument.size() == 2) {
            err << prefix << u"unexpected argument \""_s << argument << u"\": options begin with --"_s << seeHelp;
            return 2;
        }
        QString name = argument.mid(2);
        std::optional<QString> value;
        if (const qsizetype equals = name.indexOf(u'='); equals >= 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        }
        if (name == u"charset"_s && builder->countsBytes) {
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
            if (name == u"lf"_s || name == u"help"_s)
                err << prefix << u"--"_s << name << u" takes no value"_s << seeHelp;
            else
                err << prefix << u"unknown option --"_s << name << seeHelp;
            return 2;
        }
        if (!value) {
            if (index + 1 == options.size()) {
                err << prefix << u"--"_s << name << u" needs a value"_s << seeHelp;
                return 2;
            }
            value = options[++index];
        }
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
        if (const auto value = given.texts.constFind(input.option); value != given.texts.cend()) {
            if (const QString problem = InputValueProblem(input, *value); !problem.isEmpty())
                err << notePrefix << problem << u'\n';
        }
    }
    const Composed composed = builder->compose(given);
    for (const auto &[option, taken] : composed.unreadNumbers)
        err << notePrefix << u"--"_s << option << u": \""_s << given.texts.value(option) << u"\" "_s << taken
            << u", as the window does\n"_s;
    for (const Message &message : composed.messages)
        WriteMessage(err, message);
    if (!composed.text)
        return 1; // refused: the window leaves its output box as it is
    // A header DedeCMS drops: the text is written as the window writes it, and the exit says so.
    const QStringList dropped = DroppedHeaders(*composed.text, given.charset);
    for (const QString &said : dropped)
        err << prefix << said << u'\n';
    out << WithLineEnds(CopiedText(*composed.text), lf);
    return dropped.isEmpty() ? 0 : 1;
}
