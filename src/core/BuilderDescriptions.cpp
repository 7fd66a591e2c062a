/*
 * Describes each builder's inputs (option name, caption, kind, initial value, how a value reaches
 * its request) and registers each builder with the function that turns command-line values into
 * composed text. Helpers such as Box, Choice and CheckBox each build a RequestInput that pairs an
 * InputDescription with a setter writing into the request through a pointer to member. The input
 * lists are function-local statics, built once; Describe turns one into a BuilderDescription.
 * ComposeFrom starts from the initial request, applies the given texts and choices, notes unread
 * numbers and then calls the builder's composer. ComposeBuilder finds a builder by name among the
 * registered ones; WindowBuilderDescriptions lists the same builders in another order.
 */
#include "core/BuilderDescriptions.h"

#include "core/Html5SlideshowComposer.h"
#include "core/Numbers.h"
#include "core/TemplateChecker.h"

#include <tuple>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Captions keep the items' order, so a position chosen on the form is also the index into `items`
// that ItemValue reads.
template <typename Value>
QStringList Captions(const QList<ChoiceItem<Value>> &items)
{
    QStringList captions;
    for (const ChoiceItem<Value> &item : items)
        captions.append(item.caption);
    return captions;
}

// What a number box's text that is no number stands for: 0, as ReadNumber reads it.
std::optional<QString> ZeroWithoutANumber(const QString &typed)
{
    // Any text ParseNumber reads gives no note; any other text, such as "abc", gives the note, as
    // the tag then takes 0.
    return ParseNumber(typed) ? std::nullopt : std::optional(u"is not a number; the tag takes 0"_s);
}

// The same for a box whose empty text leaves its attribute out.
std::optional<QString> ZeroUnlessEmpty(const QString &typed)
{
    // The empty text is passed over before ParseNumber sees it, so the summary box, empty at
    // first, is never reported.
    return typed.isEmpty() ? std::nullopt : ZeroWithoutANumber(typed);
}

// Every box written through here gets ' as its quote, so InputValueProblem checks its value unless
// Quoted changes that later; `choose` stays empty, since a box is set only through `setText`,
// which stores the text unchanged.
template <typename Request>
RequestInput<Request> Box(InputKind kind, const QString &option, const QString &caption, QString Request::*member,
                          const QString &initial = {},
                          std::function<std::optional<QString>(const QString &)> unreadNumber = {})
{
    // Only number boxes get a default check; text boxes keep an empty `unreadNumber`, so
    // ComposeFrom never reports them, and SizeBox always brings its own.
    if (kind == InputKind::NumberBox && !unreadNumber)
        unreadNumber = ZeroWithoutANumber;
    return {.description = {.option = option, .caption = caption, .kind = kind, .items = {}, .initialText = initial,
                            .initialItem = 0, .unreadNumber = unreadNumber, .quote = u'\''},
            .setText = [member](Request &request, const QString &text) { request.*member = text; },
            .choose = {}};
}

template <typename Request>
RequestInput<Request> TextBox(const QString &option, const QString &caption, QString Request::*member,
                              const QString &initial = {})
{
    // A text box has no number check, whatever it holds.
    return Box(InputKind::TextBox, option, caption, member, initial);
}

template <typename Request>
RequestInput<Request> NumberBox(const QString &option, const QString &caption, QString Request::*member,
                                const QString &initial = {},
                                std::function<std::optional<QString>(const QString &)> unreadNumber = {})
{
    // Passing no check here leaves Box to supply ZeroWithoutANumber.
    return Box(InputKind::NumberBox, option, caption, member, initial, std::move(unreadNumber));
}

// A box the HTML5 slideshow reads a size in pixels from (Html5SlideshowPixels); `fallback` says
// what the block does without one.
RequestInput<SlideshowRequest> SizeBox(const QString &option, const QString &caption,
                                       QString SlideshowRequest::*member, const QString &initial,
                                       const QString &fallback)
{
    // For width "abc", if Html5SlideshowPixels gives an empty string, the note reads "gives no
    // size in pixels; the block is as wide as the place it is put in"; a non-empty result gives no
    // note.
    return Box(InputKind::SizeBox, option, caption, member, initial, [fallback](const QString &typed) {
        return Html5SlideshowPixels(typed).isEmpty()
            ? std::optional(u"gives no size in pixels; the block "_s + fallback)
            : std::nullopt;
    });
}

// A choice; a position outside the items gives `none`.
template <typename Request, typename Value>
RequestInput<Request> Choice(const QString &option, const QString &caption, const QList<ChoiceItem<Value>> &items,
                             Value Request::*member, int initialItem, Value none)
{
    // The quote stays null, so InputValueProblem returns no problem for any choice; only `choose`
    // sets the member.
    return {.description = {.option = option, .caption = caption, .kind = InputKind::Choice,
                            .items = Captions(items), .initialText = {}, .initialItem = initialItem,
                            .unreadNumber = {}, .quote = {}},
            .setText = {},
            .choose = [items, member, none](Request &request, int position) {
                // With the order choice, whose items have no None entry, a position past the end
                // writes ArclistOrder::None and so no order attribute, while position 0 gives
                // PublicationDate.
                request.*member = ItemValue(items, position, none);
            }};
}

// A check box, its items "否" (unchecked) and "是" (checked).
template <typename Request>
RequestInput<Request> CheckBox(const QString &option, const QString &caption, bool Request::*member,
                               bool initiallyChecked)
{
    // Position 1 checks the box; 0 and any other position, even one outside the two items, leave
    // the member false.
    return {.description = {.option = option, .caption = caption, .kind = InputKind::CheckBox,
                            .items = {u"否"_s, u"是"_s}, .initialText = {}, .initialItem = initiallyChecked ? 1 : 0,
                            .unreadNumber = {}, .quote = {}},
            .setText = {},
            .choose = [member](Request &request, int position) { request.*member = position == 1; }};
}

// A box whose value the builder writes in another quote than ', or, given none, as the tag's
// content rather than in its header.
template <typename Request>
RequestInput<Request> Quoted(RequestInput<Request> input, QChar quote)
{
    // A null QChar makes InputValueProblem skip the value entirely, as the custom template does.
    input.description.quote = quote;
    return input;
}

// A box whose value names a column or a model of the site.
template <typename Request>
RequestInput<Request> Names(SiteLookup lookup, RequestInput<Request> input)
{
    // Only the lookup changes; the kind, quote and setter stay as the wrapped input built them.
    input.description.lookup = lookup;
    return input;
}

template <typename Request>
BuilderDescription Describe(BuilderDescription description, const QList<RequestInput<Request>> &inputs)
{
    // The descriptions keep the list's order, which is the order the form shows the inputs in.
    for (const RequestInput<Request> &input : inputs)
        description.inputs.append(input.description);
    // Decided at compile time: true when Request has a `charset` member, as ArclistRequest has.
    description.countsBytes = requires(Request request) { request.charset; };
    return description;
}

// A builder's request from its values: every input's initial value, which is the form's initial
// state, replaced by each value given; with the text it composes.
template <typename Request>
ComposedText ComposeFrom(const QList<RequestInput<Request>> &inputs, const BuilderValues &values,
                         const std::function<ComposedText(const Request &)> &compose)
{
    // Inputs absent from `values` keep this initial value, so an empty BuilderValues composes the
    // form's initial state.
    Request request = InitialRequest(inputs);
    // Only requests with a charset take the caller's; the others have no such member to set.
    if constexpr (requires(Request other) { other.charset; })
        request.charset = values.charset;
    QList<std::pair<QString, QString>> unreadNumbers;
    for (const RequestInput<Request> &input : inputs) {
        const InputDescription &facts = input.description;
        // Boxes are looked up in `values.texts` and choices in `values.choices`, both keyed by the
        // option name; a key in the wrong map is ignored.
        if (!TakesAnItem(facts.kind)) {
            if (const auto value = values.texts.constFind(facts.option); value != values.texts.cend()) {
                input.setText(request, *value);
                // The check runs only on a text the caller gave, never on the initial text, and
                // notes are paired with the option in input order.
                if (const std::optional<QString> taken = facts.unreadNumber ? facts.unreadNumber(*value) : std::nullopt)
                    unreadNumbers.append({facts.option, *taken});
            }
        } else if (const auto index = values.choices.constFind(facts.option); index != values.choices.cend()) {
            input.choose(request, *index);
        }
    }
    ComposedText composed = compose(request);
    // This replaces whatever unreadNumbers the composer set, so every note comes from the input
    // checks.
    composed.unreadNumbers = unreadNumbers;
    return composed;
}

// A text with at most one message.
ComposedText WithMessage(std::optional<QString> text, const std::optional<Message> &message)
{
    // With no message the list stays empty; `text` may be nullopt, which the caller passes on
    // unchanged.
    ComposedText composed{.text = std::move(text), .messages = {}, .unreadNumbers = {}, .textWhileMessages = {},
                          .setInputs = {}};
    if (message)
        composed.messages.append(*message);
    return composed;
}

// The field-name box of the given number, 1 to 5.
template <std::size_t Number>
RequestInput<AddfieldsRequest> FieldNameBox()
{
    // Number 1 to 5 must fall within `fieldNames`, as the setter indexes it with Number - 1: box
    // "field3" writes fieldNames[2].
    static_assert(Number >= 1 && Number <= std::tuple_size_v<decltype(AddfieldsRequest::fieldNames)>);
    return {.description = {.option = u"field"_s + QString::number(Number),
                            .caption = u"字段名"_s + QString::number(Number),
                            .kind = InputKind::TextBox,
                            .items = {},
                            .initialText = {},
                            .initialItem = 0,
                            .unreadNumber = {},
                            .quote = u'\'',
                            .lookup = SiteLookup::Field},
            .setText = [](AddfieldsRequest &request, const QString &text) { request.fieldNames[Number - 1] = text; },
            .choose = {}};
}

} // namespace

// Returns the empty string when the value can be written as it is, or the first problem found
// scanning left to right.
QString InputValueProblem(const InputDescription &input, const QString &value)
{
    // A null quote marks a value written as the tag's content, which neither ' nor } can end.
    if (input.quote.isNull())
        return {};
    // The caption as the form's label says it, without the colon after it.
    const QString caption = QString(input.caption).remove(u'：').trimmed();
    // Each character is tested for the quote before }, so in "a}'b" the } is reported, being met
    // first.
    for (const QChar character : value) {
        if (character == input.quote)
            return u"错误：「%1」里的 %2 会截断标签：DedeCMS 在这个引号处结束值，其后的文字成了多余的属性"_s.arg(
                caption, input.quote);
        // For caption "栏目ID：" and value "3}x", the message names 「栏目ID」, the full-width colon
        // having been removed and the rest trimmed.
        if (character == u'}')
            return u"错误：「%1」里的 } 会截断标签：DedeCMS 在这里结束标签头，其后的文字成了标签的内容"_s.arg(caption);
    }
    return {};
}

QStringList DroppedHeaders(const QString &text, HeaderBytes charset)
{
    // Only findings of rule "header-too-long" are kept, their messages in the order CheckTemplate
    // returns them; other findings are dropped.
    QStringList said;
    for (const Finding &finding : CheckTemplate(text, charset)) {
        if (finding.rule == u"header-too-long")
            said.append(finding.message);
    }
    return said;
}

// A position here equals the style's number: 0 is None and 6 is Custom, as in the enum.
const QList<ChoiceItem<ArclistStyle>> &ArclistStyleItems()
{
    // The five style buttons under their preview pictures and the one for the user's own template,
    // after an item for none checked.
    static const QList<ChoiceItem<ArclistStyle>> items = {
        {u"未选"_s, ArclistStyle::None},
        {u"带栏目名的标题列表"_s, ArclistStyle::TitlesWithColumn},
        {u"带日期的标题列表"_s, ArclistStyle::TitlesWithDate},
        {u"图片加标题"_s, ArclistStyle::PicturesWithTitles},
        {u"图片、标题加摘要"_s, ArclistStyle::PicturesTitlesSummaries},
        {u"标题加摘要"_s, ArclistStyle::TitlesWithSummaries},
        {u"自定义"_s, ArclistStyle::Custom},
    };
    return items;
}

// Positions follow the enum's order, position 0 giving no flag attribute.
const QList<ChoiceItem<ArclistFlag>> &ArclistFlagItems()
{
    static const QList<ChoiceItem<ArclistFlag>> items = {
        {u"无属性"_s, ArclistFlag::None},         {u"头条"_s, ArclistFlag::Headline},
        {u"推荐"_s, ArclistFlag::Recommended}, {u"幻灯"_s, ArclistFlag::Slide},
        {u"图片"_s, ArclistFlag::Picture},
    };
    return items;
}

const QList<ChoiceItem<ArclistChannel>> &ArclistChannelItems()
{
    static const QList<ChoiceItem<ArclistChannel>> items = {
        {u"全部"_s, ArclistChannel::All},
        {u"文章"_s, ArclistChannel::Articles},
        {u"图片"_s, ArclistChannel::Pictures},
        {u"软件"_s, ArclistChannel::Software},
    };
    return items;
}

const QList<ChoiceItem<ArclistOrder>> &ArclistOrderItems()
{
    // There is no item for ArclistOrder::None, so position 0 is PublicationDate and None is
    // reached only by a position outside the list.
    static const QList<ChoiceItem<ArclistOrder>> items = {
        {u"发布时间"_s, ArclistOrder::PublicationDate}, {u"录入时间"_s, ArclistOrder::EntryDate},
        {u"点击排列"_s, ArclistOrder::Clicks},          {u"最后评论"_s, ArclistOrder::LastComment},
        {u"随机排列"_s, ArclistOrder::Random},
    };
    return items;
}

const QList<ChoiceItem<ArclistDateStyle>> &ArclistDateStyleItems()
{
    // Items 3, 4, 5 and 7 end with a space, as on the form.
    static const QList<ChoiceItem<ArclistDateStyle>> items = {
        {u"时间无显示"_s, ArclistDateStyle::None},
        {u"03-17"_s, ArclistDateStyle::MonthDay},
        {u"09-03-17"_s, ArclistDateStyle::YearMonthDay},
        {u"09-03-30 18:21:30 "_s, ArclistDateStyle::YearMonthDayTime},
        {u"03-30 18:30:12 "_s, ArclistDateStyle::MonthDayTime},
        {u"03-30 18:34 "_s, ArclistDateStyle::MonthDayHourMinute},
        {u"09年03月30日"_s, ArclistDateStyle::ChineseDate},
        {u"2009年03月30日 11点17分36秒 "_s, ArclistDateStyle::ChineseDateTime},
        {u"Mar 30, 2009"_s, ArclistDateStyle::EnglishDate},
        {u"2009-03-17"_s, ArclistDateStyle::FullYearMonthDay},
    };
    return items;
}

const QList<ChoiceItem<ArclistOrderWay>> &ArclistOrderWayItems()
{
    // Descending comes first, so position 0 writes no order way.
    static const QList<ChoiceItem<ArclistOrderWay>> items = {
        {u"降序"_s, ArclistOrderWay::Descending},
        {u"升序"_s, ArclistOrderWay::Ascending},
    };
    return items;
}

const QList<ChoiceItem<ChannelType>> &ChannelTypeItems()
{
    // No item stands for ChannelType::None; the Choice below gives it only for a position outside
    // the three items.
    static const QList<ChoiceItem<ChannelType>> items = {
        {u"顶级栏目"_s, ChannelType::Top},
        {u"同级栏目"_s, ChannelType::SameLevel},
        {u"下级栏目"_s, ChannelType::Children},
    };
    return items;
}

const QList<ChoiceItem<AddfieldsSort>> &AddfieldsSortItems()
{
    // As with the channel types, AddfieldsSort::None is reached only by a position outside these
    // items.
    static const QList<ChoiceItem<AddfieldsSort>> items = {
        {u"日期排列"_s, AddfieldsSort::ByDate},
        {u"顺序排列"_s, AddfieldsSort::InOrder},
        {u"倒序排列"_s, AddfieldsSort::Reversed},
    };
    return items;
}

const QList<RequestInput<ArclistRequest>> &ArclistInputs()
{
    using R = ArclistRequest;
    // Each initial item matches ArclistRequest's default: style position 2 is TitlesWithDate and
    // order position 0 is PublicationDate.
    static const QList<RequestInput<R>> inputs = {
        Choice<R>(u"style"_s, u"样式"_s, ArclistStyleItems(), &R::style, 2, ArclistStyle::None),
        Names(SiteLookup::Column, NumberBox<R>(u"column-id"_s, u"栏目ID："_s, &R::columnId, u"1"_s)),
        Choice<R>(u"flag"_s, u"文章属性"_s, ArclistFlagItems(), &R::flag, 0, ArclistFlag::None),
        Choice<R>(u"channel"_s, u"内容频道"_s, ArclistChannelItems(), &R::channel, 0, ArclistChannel::All),
        Choice<R>(u"order"_s, u"排列方式"_s, ArclistOrderItems(), &R::order, 0, ArclistOrder::None),
        Choice<R>(u"order-way"_s, u"排序方向"_s, ArclistOrderWayItems(), &R::orderWay, 0,
                  ArclistOrderWay::Descending),
        NumberBox<R>(u"title-length"_s, u"标题字数"_s, &R::titleLength, u"10"_s),
        NumberBox<R>(u"rows"_s, u"调用条数"_s, &R::rowCount, u"5"_s),
        // An empty box leaves the summary out.
        NumberBox<R>(u"summary-length"_s, u"摘要字数"_s, &R::summaryLength, {}, ZeroUnlessEmpty),
        TextBox<R>(u"image-height"_s, u"图片高"_s, &R::imageHeight),
        TextBox<R>(u"image-width"_s, u"图片宽"_s, &R::imageWidth),
        Choice<R>(u"date-style"_s, u"时间样式"_s, ArclistDateStyleItems(), &R::dateStyle, 0, ArclistDateStyle::None),
        TextBox<R>(u"columns"_s, u"列数"_s, &R::columns),
        TextBox<R>(u"days"_s, u"限定天数"_s, &R::days),
        TextBox<R>(u"keyword"_s, u"关键词"_s, &R::keyword),
        // Written as the loop's template with style 自定义; several lines.
        Quoted(TextBox<R>(u"template"_s, u"自定义模板"_s, &R::customTemplate), QChar()),
    };
    return inputs;
}

const QList<RequestInput<ListRequest>> &ListInputs()
{
    using R = ListRequest;
    // Rows and page size are text boxes, so only the title and summary lengths are checked for
    // numbers.
    static const QList<RequestInput<R>> inputs = {
        TextBox<R>(u"rows"_s, u"列表条数"_s, &R::rowCount, u"20"_s),
        NumberBox<R>(u"title-length"_s, u"标题字数"_s, &R::titleLength, u"15"_s),
        TextBox<R>(u"page-size"_s, u"分页大小"_s, &R::pageSize, u"20"_s),
        CheckBox<R>(u"date"_s, u"日期"_s, &R::date, false),
        CheckBox<R>(u"summary"_s, u"摘要"_s, &R::summary, false),
        NumberBox<R>(u"summary-length"_s, u"摘要字数"_s, &R::summaryLength, u"40"_s),
    };
    return inputs;
}

const QList<RequestInput<ChannelRequest>> &ChannelInputs()
{
    using R = ChannelRequest;
    // The current style is quoted with ", so a ' inside it is allowed while " and } are reported.
    static const QList<RequestInput<R>> inputs = {
        Names(SiteLookup::Column, TextBox<R>(u"column-id"_s, u"栏目ID"_s, &R::columnId)),
        Names(SiteLookup::Column, TextBox<R>(u"parent-id"_s, u"上级栏目ID"_s, &R::parentId)),
        TextBox<R>(u"count"_s, u"栏目数"_s, &R::count),
        Choice<R>(u"type"_s, u"栏目属性"_s, ChannelTypeItems(), &R::type, 0, ChannelType::None),
        Quoted(TextBox<R>(u"current-style"_s, u"当前栏目样式"_s, &R::currentStyle), u'"'),
    };
    return inputs;
}

const QList<RequestInput<AddfieldsRequest>> &AddfieldsInputs()
{
    using R = AddfieldsRequest;
    // The five field-name boxes come between the column and the sort, and the rows box comes last,
    // as the form lays them out.
    static const QList<RequestInput<R>> inputs = {
        Names(SiteLookup::Model, TextBox<R>(u"channel-type-id"_s, u"频道类型ID(channelid)"_s, &R::channelTypeId)),
        Names(SiteLookup::Column, TextBox<R>(u"column-id"_s, u"栏目ID(调用全频道可忽略)"_s, &R::columnId)),
        FieldNameBox<1>(),
        FieldNameBox<2>(),
        FieldNameBox<3>(),
        FieldNameBox<4>(),
        FieldNameBox<5>(),
        Choice<R>(u"sort"_s, u"排序方式"_s, AddfieldsSortItems(), &R::sort, 0, AddfieldsSort::None),
        // The box between "调用" and "条".
        TextBox<R>(u"rows"_s, u"调用"_s, &R::rowCount, u"10"_s),
    };
    return inputs;
}

const QList<RequestInput<SlideshowRequest>> &SlideshowInputs()
{
    using R = SlideshowRequest;
    // The Flash builder reads width and height as plain text, without the pixel check of the HTML5
    // one.
    static const QList<RequestInput<R>> inputs = {
        TextBox<R>(u"width"_s, u"FLASH的宽度"_s, &R::width, u"280"_s),
        TextBox<R>(u"height"_s, u"FLASH的高度"_s, &R::height, u"192"_s),
        TextBox<R>(u"pictures"_s, u"数目"_s, &R::pictureCount, u"5"_s),
    };
    return inputs;
}

const QList<RequestInput<SlideshowRequest>> &Html5SlideshowInputs()
{
    using R = SlideshowRequest;
    // Both slideshow builders fill SlideshowRequest, but only this list sets its column, and only
    // here do the sizes have checks.
    static const QList<RequestInput<R>> inputs = {
        SizeBox(u"width"_s, u"FLASH的宽度"_s, &R::width, u"280"_s, u"is as wide as the place it is put in"_s),
        SizeBox(u"height"_s, u"FLASH的高度"_s, &R::height, u"192"_s, u"keeps the proportions of 280 by 192"_s),
        TextBox<R>(u"pictures"_s, u"数目"_s, &R::pictureCount, u"5"_s),
        Names(SiteLookup::Column, TextBox<R>(u"column-id"_s, u"栏目ID"_s, &R::columnId)),
    };
    return inputs;
}

BuilderDescription ArclistDescription()
{
    // `name` is the key ComposeBuilder matches; the keywords list the form's words along with the
    // tag's attributes.
    return Describe({.name = u"arclist"_s,
                     .page = u"首页标签"_s,
                     .place = u"首页标签 › 首页内容区"_s,
                     .button = u"*生 成*"_s,
                     .title = u"文章列表（首页内容区）"_s,
                     .summary = u"按样式、栏目、条数生成 {dede:arclist} 文章列表"_s,
                     .keywords = u"arclist 文章列表 首页内容区 样式 栏目 调用条数 标题字数 摘要字数 图片 升序 降序 typeid row titlelen infolen orderby orderway flag channelid keyword imgwidth imgheight col subday {dede:arclist"_s},
                    ArclistInputs());
}

BuilderDescription ListDescription()
{
    return Describe({.name = u"list"_s,
                     .page = u"列表标签"_s,
                     .place = u"列表标签 › 列表页面常用"_s,
                     .button = u"生 成"_s,
                     .title = u"列表页文章列表（list）"_s,
                     .summary = u"按条数、分页大小、标题字数生成 {dede:list} 列表"_s,
                     .keywords = u"list 列表页面 列表条数 分页大小 标题字数 日期 摘要 row pagesize titlelen pubdate description {dede:list"_s},
                    ListInputs());
}

BuilderDescription ChannelDescription()
{
    return Describe({.name = u"channel"_s,
                     .page = u"首页标签"_s,
                     .place = u"首页标签 › 导航栏目生成"_s,
                     .button = u"生成栏目调用"_s,
                     .title = u"导航栏目（channel）"_s,
                     .summary = u"生成 {dede:channel} 栏目导航菜单"_s,
                     .keywords = u"channel 导航栏目 栏目调用 顶级栏目 同级栏目 下级栏目 当前栏目样式 typeid reid currentstyle {dede:channel"_s},
                    ChannelInputs());
}

BuilderDescription AddfieldsDescription()
{
    return Describe({.name = u"addfields"_s,
                     .page = u"自定义字段"_s,
                     .place = u"自定义字段"_s,
                     .button = u"生成"_s,
                     .title = u"自定义字段（addfields）"_s,
                     .summary = u"按频道类型与字段名生成带 addfields 的 {dede:arclist}"_s,
                     .keywords = u"addfields 自定义字段 频道类型 栏目 typeid channelid row orderby 字段名 排序 {dede:arclist"_s},
                    AddfieldsInputs());
}

BuilderDescription SlideshowDescription()
{
    // The page text begins with a space, and the HTML5 builder uses the same string, so both share
    // one page.
    return Describe({.name = u"slideshow"_s,
                     .page = u" 幻灯片"_s,
                     .place = u"幻灯片"_s,
                     .button = u"生成FLASH"_s,
                     .title = u"Flash 幻灯片"_s,
                     .summary = u"按宽、高、数目生成 Flash 幻灯片脚本"_s,
                     .keywords = u"flash 幻灯片 swf bcastr 图片轮播 宽度 高度 flag row {dede:arclist flag"_s},
                    SlideshowInputs());
}

BuilderDescription Html5SlideshowDescription()
{
    return Describe({.name = u"html5-slideshow"_s,
                     .page = u" 幻灯片"_s,
                     .place = u"幻灯片"_s,
                     .button = u"生成HTML5幻灯片"_s,
                     .title = u"HTML5 幻灯片"_s,
                     .summary = u"按宽、高、数目生成 HTML5 幻灯片（无需 Flash）"_s,
                     .keywords = u"html5 幻灯片 slideshow 图片轮播 宽度 高度 flag row <script> {dede:arclist flag"_s},
                    Html5SlideshowInputs());
}

QList<BuilderDescription> WindowBuilderDescriptions()
{
    // Each call builds new descriptions; the channel builder comes before the list builder here,
    // unlike in RegisteredBuilders.
    return {ArclistDescription(), ChannelDescription(), ListDescription(), SlideshowDescription(),
            Html5SlideshowDescription(), AddfieldsDescription()};
}

namespace {

// Each builder of the command line, in its order, with how it composes its text.
struct RegisteredBuilder {
    // The same BuilderDescription that BuilderDescriptions returns, so `name` ties a listed
    // builder to its compose function.
    BuilderDescription description;
    std::function<ComposedText(const BuilderValues &)> compose;
};

const QList<RegisteredBuilder> &RegisteredBuilders()
{
    // Built once on the first call; each lambda reads the static input lists again, so none is
    // rebuilt per call.
    static const QList<RegisteredBuilder> builders = {
        {ArclistDescription(),
         [](const BuilderValues &values) {
             return ComposeFrom<ArclistRequest>(ArclistInputs(), values, [](const ArclistRequest &request) {
                 ArclistResult result = ComposeArclist(request);
                 // Arclist's messages and its text-while-messages are carried over unchanged, as
                 // other composers give at most one message.
                 ComposedText composed{.text = std::move(result.text), .messages = std::move(result.messages),
                                       .unreadNumbers = {}, .textWhileMessages = std::move(result.textWhileMessages),
                                       .setInputs = {}};
                 // Style 4's default summary length, when the composer gives one, comes back as a
                 // value for the "summary-length" input.
                 if (result.summaryLength)
                     composed.setInputs.insert(u"summary-length"_s, *result.summaryLength);
                 return composed;
             });
         }},
        {ListDescription(),
         [](const BuilderValues &values) {
             return ComposeFrom<ListRequest>(ListInputs(), values, [](const ListRequest &request) {
                 return WithMessage(ComposeList(request), std::nullopt);
             });
         }},
        {ChannelDescription(),
         [](const BuilderValues &values) {
             return ComposeFrom<ChannelRequest>(ChannelInputs(), values, [](const ChannelRequest &request) {
                 ChannelResult result = ComposeChannel(request);
                 return WithMessage(std::move(result.text), result.message);
             });
         }},
        {AddfieldsDescription(),
         [](const BuilderValues &values) {
             return ComposeFrom<AddfieldsRequest>(AddfieldsInputs(), values, [](const AddfieldsRequest &request) {
                 AddfieldsResult result = ComposeAddfields(request);
                 return WithMessage(std::move(result.text), result.message);
             });
         }},
        {SlideshowDescription(),
         [](const BuilderValues &values) {
             return ComposeFrom<SlideshowRequest>(SlideshowInputs(), values, [](const SlideshowRequest &request) {
                 return WithMessage(ComposeSlideshow(request), std::nullopt);
             });
         }},
        {Html5SlideshowDescription(),
         [](const BuilderValues &values) {
             return ComposeFrom<SlideshowRequest>(Html5SlideshowInputs(), values,
                                                  [serial = values.serial](const SlideshowRequest &request) {
                                                      return WithMessage(ComposeHtml5Slideshow(request, serial),
                                                                         std::nullopt);
                                                  });
         }},
    };
    return builders;
}

} // namespace

std::optional<ComposedText> ComposeBuilder(const QString &builder, const BuilderValues &values)
{
    // Names are searched in registration order and the first match composes; an unknown name gives
    // nullopt rather than text.
    for (const RegisteredBuilder &registered : RegisteredBuilders()) {
        if (registered.description.name == builder)
            return registered.compose(values);
    }
    return std::nullopt;
}

QList<BuilderDescription> BuilderDescriptions()
{
    QList<BuilderDescription> descriptions;
    // Descriptions come in registration order: arclist, list, channel, addfields, slideshow, then
    // the HTML5 slideshow.
    for (const RegisteredBuilder &registered : RegisteredBuilders())
        descriptions.append(registered.description);
    return descriptions;
}
