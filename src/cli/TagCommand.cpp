#include "cli/TagCommand.h"

#include "cli/CommandOutput.h"
#include "core/AddfieldsComposer.h"
#include "core/ArclistComposer.h"
#include "core/ChannelComposer.h"
#include "core/ListComposer.h"
#include "core/Numbers.h"
#include "core/SlideshowComposer.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// What a builder gives: the output box's new text (none when the window refuses and leaves the
// box as it is), and the messages the window shows before it writes the text.
struct Composed {
    std::optional<QString> text = {};
    QList<Message> messages = {};
    QStringList readAsZero = {}; // options whose text is no number, read as 0 as the window reads it
};

// The values given on the command line by option name: input boxes' texts as typed, choices as
// the index of the item chosen.
struct GivenValues {
    QHash<QString, QString> texts = {};
    QHash<QString, int> choices = {};
};

// An input of a builder and the member of its request that the page reads it into.
template <typename Request>
struct Field {
    QString option = {};
    QString caption = {};
    QStringList items = {};                         // a choice's items; empty for an input box
    std::function<QString &(Request &)> text = {};  // an input box's member
    std::function<int &(Request &)> choice = {};    // a choice's member: the item's index
    bool number = false;                            // an input box the tag takes a number from
};

template <typename Request>
Field<Request> Box(const QString &option, const QString &caption, QString Request::*member)
{
    return {.option = option,
            .caption = caption,
            .items = {},
            .text = [member](Request &request) -> QString & { return request.*member; },
            .choice = {}};
}

// An input box whose text the tag takes as a number: text that is no number reads as 0.
template <typename Request>
Field<Request> NumberBox(const QString &option, const QString &caption, QString Request::*member)
{
    Field<Request> field = Box(option, caption, member);
    field.number = true;
    return field;
}

// Whether the text is a way of writing zero: digits 0 only, with a sign, a point and spaces around.
bool WritesZero(const QString &text)
{
    static const QRegularExpression zero(u"^\\s*[+-]?(0+\\.?0*|\\.0+)\\s*$"_s);
    return zero.match(text).hasMatch();
}

template <typename Request>
Field<Request> Choice(const QString &option, const QString &caption, const QStringList &items, int Request::*member)
{
    return {.option = option,
            .caption = caption,
            .items = items,
            .text = {},
            .choice = [member](Request &request) -> int & { return request.*member; }};
}

struct Builder {
    TagKind kind = {};
    std::function<Composed(const GivenValues &)> compose = {};
};

// A builder from its fields: the inputs' initial values are those of a request left as it is
// made, which is the form's initial state; a value given replaces the member's initial value.
template <typename Request>
Builder MakeBuilder(TagKind kind, const QList<Field<Request>> &fields,
                    const std::function<Composed(const Request &)> &compose)
{
    Request initial;
    for (const Field<Request> &field : fields) {
        kind.inputs.append({.option = field.option,
                            .caption = field.caption,
                            .items = field.items,
                            .initial = field.text ? field.text(initial) : QString::number(field.choice(initial))});
    }
    return {.kind = kind, .compose = [fields, compose](const GivenValues &given) {
                Request request;
                QStringList readAsZero;
                for (const Field<Request> &field : fields) {
                    if (field.text) {
                        if (const auto value = given.texts.constFind(field.option); value != given.texts.cend()) {
                            field.text(request) = *value;
                            if (field.number && ReadNumber(*value) == 0 && !WritesZero(*value))
                                readAsZero.append(field.option);
                        }
                    } else if (const auto index = given.choices.constFind(field.option);
                               index != given.choices.cend()) {
                        field.choice(request) = *index;
                    }
                }
                Composed composed = compose(request);
                composed.readAsZero = readAsZero;
                return composed;
            }};
}

Builder ArclistBuilder()
{
    using R = ArclistRequest;
    return MakeBuilder<R>(
        {.name = u"arclist"_s, .place = u"首页标签 › 首页内容区"_s, .button = u"*生 成*"_s, .inputs = {}},
        {
            // The five style buttons under their preview pictures; item 0 stands for none checked.
            Choice<R>(u"style"_s, u"样式"_s,
                      {u"未选"_s, u"带栏目名的标题列表"_s, u"带日期的标题列表"_s, u"图片加标题"_s,
                       u"图片、标题加摘要"_s, u"标题加摘要"_s},
                      &R::style),
            NumberBox<R>(u"column-id"_s, u"栏目ID："_s, &R::columnId),
            Choice<R>(u"flag"_s, u"文章属性"_s, {u"无属性"_s, u"头条"_s, u"推荐"_s, u"幻灯"_s, u"图片"_s}, &R::flagIndex),
            Choice<R>(u"channel"_s, u"内容频道"_s, {u"全部"_s, u"文章"_s, u"图片"_s, u"软件"_s}, &R::channelIndex),
            Choice<R>(u"order"_s, u"排列方式"_s,
                      {u"发布时间"_s, u"录入时间"_s, u"点击排列"_s, u"最后评论"_s, u"随机排列"_s}, &R::orderIndex),
            NumberBox<R>(u"title-length"_s, u"标题字数"_s, &R::titleLength),
            NumberBox<R>(u"rows"_s, u"调用条数"_s, &R::rowCount),
            NumberBox<R>(u"summary-length"_s, u"摘要字数"_s, &R::summaryLength),
            Box<R>(u"image-height"_s, u"图片高"_s, &R::imageHeight),
            Box<R>(u"image-width"_s, u"图片宽"_s, &R::imageWidth),
            // Items 3, 4, 5 and 7 end with a space, as on the form.
            Choice<R>(u"date-style"_s, u"时间样式"_s,
                      {u"时间无显示"_s, u"03-17"_s, u"09-03-17"_s, u"09-03-30 18:21:30 "_s, u"03-30 18:30:12 "_s,
                       u"03-30 18:34 "_s, u"09年03月30日"_s, u"2009年03月30日 11点17分36秒 "_s, u"Mar 30, 2009"_s},
                      &R::dateStyleIndex),
            Box<R>(u"columns"_s, u"列数"_s, &R::columns),
            Box<R>(u"days"_s, u"限定天数"_s, &R::days),
            Box<R>(u"keyword"_s, u"关键词"_s, &R::keyword),
        },
        [](const R &request) {
            const ArclistResult result = ComposeArclist(request);
            return Composed{.text = result.text, .messages = result.messages};
        });
}

Builder ListBuilder()
{
    using R = ListRequest;
    return MakeBuilder<R>(
        {.name = u"list"_s, .place = u"列表标签 › 列表页面常用"_s, .button = u"生 成"_s, .inputs = {}},
        {
            Box<R>(u"rows"_s, u"列表条数"_s, &R::rowCount),
            NumberBox<R>(u"title-length"_s, u"标题字数"_s, &R::titleLength),
            Box<R>(u"page-size"_s, u"分页大小"_s, &R::pageSize),
        },
        [](const R &request) { return Composed{.text = ComposeList(request), .messages = {}}; });
}

Builder ChannelBuilder()
{
    using R = ChannelRequest;
    return MakeBuilder<R>(
        {.name = u"channel"_s, .place = u"首页标签 › 导航栏目生成"_s, .button = u"生成栏目调用"_s, .inputs = {}},
        {
            Box<R>(u"column-id"_s, u"栏目ID"_s, &R::columnId),
            Box<R>(u"parent-id"_s, u"上级栏目ID"_s, &R::parentId),
            Box<R>(u"count"_s, u"栏目数"_s, &R::count),
            Choice<R>(u"type"_s, u"栏目属性"_s, {u"顶级栏目"_s, u"同级栏目"_s, u"下级栏目"_s}, &R::typeIndex),
        },
        [](const R &request) {
            const ChannelResult result = ComposeChannel(request);
            Composed composed{.text = result.text, .messages = {}};
            if (result.message)
                composed.messages.append(*result.message);
            return composed;
        });
}

// The field-name box of the given number, 1 to 5.
template <std::size_t Number>
Field<AddfieldsRequest> FieldNameBox()
{
    static_assert(Number >= 1 && Number <= std::tuple_size_v<decltype(AddfieldsRequest::fieldNames)>);
    return {.option = u"field"_s + QString::number(Number),
            .caption = u"字段名"_s + QString::number(Number),
            .items = {},
            .text = [](AddfieldsRequest &request) -> QString & { return request.fieldNames[Number - 1]; },
            .choice = {}};
}

Builder AddfieldsBuilder()
{
    using R = AddfieldsRequest;
    return MakeBuilder<R>(
        {.name = u"addfields"_s, .place = u"自定义字段"_s, .button = u"生成"_s, .inputs = {}},
        {
            Box<R>(u"channel-type-id"_s, u"频道类型ID(channelid)"_s, &R::channelTypeId),
            Box<R>(u"column-id"_s, u"栏目ID(调用全频道可忽略)"_s, &R::columnId),
            FieldNameBox<1>(),
            FieldNameBox<2>(),
            FieldNameBox<3>(),
            FieldNameBox<4>(),
            FieldNameBox<5>(),
            Choice<R>(u"sort"_s, u"排序方式"_s, {u"日期排列"_s, u"顺序排列"_s, u"倒序排列"_s}, &R::sortIndex),
            // The box between "调用" and "条".
            Box<R>(u"rows"_s, u"调用"_s, &R::rowCount),
        },
        [](const R &request) {
            const AddfieldsResult result = ComposeAddfields(request);
            Composed composed{.text = result.text, .messages = {}};
            if (result.message)
                composed.messages.append(*result.message);
            return composed;
        });
}

Builder SlideshowBuilder()
{
    using R = SlideshowRequest;
    return MakeBuilder<R>(
        {.name = u"slideshow"_s, .place = u"幻灯片"_s, .button = u"生成FLASH"_s, .inputs = {}},
        {
            Box<R>(u"width"_s, u"FLASH的宽度"_s, &R::width),
            Box<R>(u"height"_s, u"FLASH的高度"_s, &R::height),
            Box<R>(u"pictures"_s, u"数目"_s, &R::pictureCount),
        },
        [](const R &request) { return Composed{.text = ComposeSlideshow(request), .messages = {}}; });
}

const QList<Builder> &Builders()
{
    static const QList<Builder> builders = {ArclistBuilder(), ListBuilder(), ChannelBuilder(), AddfieldsBuilder(),
                                            SlideshowBuilder()};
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

QString KindNames()
{
    QStringList names;
    for (const Builder &builder : Builders())
        names.append(builder.kind.name);
    return names.join(u", "_s);
}

bool AsksForHelp(const QString &argument)
{
    return argument == u"--help"_s || argument == u"-h"_s;
}

// An option and its value placeholder, padded to the column where the descriptions start.
QString OptionColumn(const QString &option)
{
    constexpr qsizetype kWidth = 28;
    const QString column = u"  "_s + option;
    return column.size() < kWidth ? column.leftJustified(kWidth) : column + u"  "_s;
}

void WriteItems(QTextStream &out, const QStringList &items)
{
    for (qsizetype index = 0; index < items.size(); ++index)
        out << QString(30, u' ') << index << u"  "_s << items[index] << u'\n';
}

void WriteUsage(QTextStream &out)
{
    out << u"Usage: vellumark tag KIND [options]\n"
           u"Writes the text a builder of the window writes into its output box, as the copy button\n"
           u"copies it (CR LF line ends, no line break added at the end), and any message the window\n"
           u"shows to stderr.\n\n"
           u"Kinds:\n"_s;
    for (const Builder &builder : Builders())
        out << OptionColumn(builder.kind.name) << builder.kind.place << u'\n';
    out << u"\n\"vellumark tag KIND --help\" lists a kind's options.\n"_s;
}

void WriteKindHelp(QTextStream &out, const TagKind &kind)
{
    out << u"Usage: vellumark tag "_s << kind.name << u" [options]\n"_s
        << u"Writes the text that "_s << kind.place << u" writes into its output box on \""_s << kind.button
        << u"\",\nas the copy button copies it. An option left out keeps the form's initial value.\n\n"_s
        << u"Options (the caption on the form, then the initial value):\n"_s;
    for (const TagInput &input : kind.inputs) {
        const bool choice = !input.items.isEmpty();
        out << OptionColumn(u"--"_s + input.option + (choice ? u" ITEM"_s : u" TEXT"_s)) << input.caption;
        if (choice) {
            out << u"  (initial: "_s << input.initial << u' ' << input.items.value(input.initial.toInt()) << u")\n"_s;
            WriteItems(out, input.items);
        } else {
            out << u"  (initial: "_s << (input.initial.isEmpty() ? u"empty"_s : u'"' + input.initial + u'"')
                << u")\n"_s;
        }
    }
    out << OptionColumn(u"--lf"_s) << u"LF line ends instead of CR LF\n"_s
        << OptionColumn(u"-h, --help"_s) << u"this help\n\n"_s
        << u"A TEXT is taken as typed into the box. An ITEM is an item's index or its text (white space\n"
           u"around it aside). A value may also follow \"=\", as in --"_s
        << kind.inputs.first().option << u"=VALUE.\n"_s;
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

const TagInput *FindInput(const TagKind &kind, const QString &option)
{
    for (const TagInput &input : kind.inputs) {
        if (input.option == option)
            return &input;
    }
    return nullptr;
}

} // namespace

QList<TagKind> TagKinds()
{
    QList<TagKind> kinds;
    for (const Builder &builder : Builders())
        kinds.append(builder.kind);
    return kinds;
}

int RunTagCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.isEmpty()) {
        err << u"vellumark tag: name a kind: "_s << KindNames() << u".\n"_s;
        return 2;
    }
    if (AsksForHelp(arguments.first())) {
        WriteUsage(out);
        return 0;
    }
    const Builder *builder = FindBuilder(arguments.first());
    if (!builder) {
        err << u"vellumark tag: unknown kind \""_s << arguments.first() << u"\"; the kinds are "_s << KindNames()
            << u".\n"_s;
        return 2;
    }
    const TagKind &kind = builder->kind;
    const QString prefix = u"vellumark tag "_s + kind.name + u": "_s;
    const QString seeHelp = u"; see \"vellumark tag "_s + kind.name + u" --help\".\n"_s;

    bool lf = false;
    GivenValues given;
    const QStringList options = arguments.mid(1);
    for (qsizetype index = 0; index < options.size(); ++index) {
        const QString &argument = options[index];
        if (AsksForHelp(argument)) {
            WriteKindHelp(out, kind);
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

    const Composed composed = builder->compose(given);
    for (const QString &option : composed.readAsZero) {
        err << prefix << u"--"_s << option << u": \""_s << given.texts.value(option)
            << u"\" is not a number; the tag takes 0, as the window does\n"_s;
    }
    for (const Message &message : composed.messages)
        WriteMessage(err, message);
    if (!composed.text)
        return 1; // refused: the window leaves its output box as it is
    out << WithLineEnds(CopiedText(*composed.text), lf);
    return 0;
}
