#pragma once
// Each builder's inputs as data: for every input its command-line option, the caption beside it on
// the form, whether it is a text box, a number box or a choice, a choice's items with the value
// each stands for, and the form's initial value. The command line takes its options, its help and
// its initial values from here; the window's pages turn combo box positions into request values
// with the item lists.

#include "core/AddfieldsComposer.h"
#include "core/ArclistComposer.h"
#include "core/ChannelComposer.h"
#include "core/ListComposer.h"
#include "core/SlideshowComposer.h"
#include "core/Message.h"

#include <QHash>

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

enum class InputKind {
    TextBox,   // taken as typed
    NumberBox, // the tag reads a number from it; text that is no number reads as 0
    SizeBox,   // the HTML5 slideshow reads a size in pixels from it, and falls back without one
    Choice,    // a combo box, or the arclist's style buttons
    CheckBox,  // a check box: item 0 unchecked, item 1 checked
};

// Whether the input's value is one of its items (a choice or a check box) rather than a text.
inline bool TakesAnItem(InputKind kind)
{
    return kind == InputKind::Choice || kind == InputKind::CheckBox;
}

// One item of a choice: its caption on the form and the value it stands for.
template <typename Value>
struct ChoiceItem {
    QString caption;
    Value value;
};

// The value of the item at a position of a choice's list; `none` for a position outside it, as a
// combo box with no item selected reports -1.
template <typename Value>
Value ItemValue(const QList<ChoiceItem<Value>> &items, qsizetype position, Value none)
{
    return position >= 0 && position < items.size() ? items[position].value : none;
}

// The items of each choice, in the form's order.
const QList<ChoiceItem<ArclistStyle>> &ArclistStyleItems(); // item 0: no style button checked
const QList<ChoiceItem<ArclistFlag>> &ArclistFlagItems();
const QList<ChoiceItem<ArclistChannel>> &ArclistChannelItems();
const QList<ChoiceItem<ArclistOrder>> &ArclistOrderItems();
const QList<ChoiceItem<ArclistDateStyle>> &ArclistDateStyleItems();
const QList<ChoiceItem<ArclistOrderWay>> &ArclistOrderWayItems();
const QList<ChoiceItem<ChannelType>> &ChannelTypeItems();
const QList<ChoiceItem<AddfieldsSort>> &AddfieldsSortItems();

// One input as the command line and the form present it.
// What a box's value names on the site, when a site is known: a column (arctype id), a content
// model (channeltype id), or a custom field of the model its builder's model box names. The
// window offers the site's columns, models or fields by name for such a box.
enum class SiteLookup {
    None,
    Column,
    Model,
    Field,
};

struct InputDescription {
    QString option = {};     // the command-line option, without the leading "--"
    QString caption = {};    // the label beside the input on the form, or a check box's own text
    InputKind kind = InputKind::TextBox;
    QStringList items = {};  // a choice's item captions, in order; empty for a box
    QString initialText = {}; // a box's initial text
    int initialItem = 0;     // the position of a choice's initial item
    // What the builder takes instead when it reads no number from a box's text ("the tag takes
    // 0"), or nothing when it reads one or takes the text as typed.
    std::function<std::optional<QString>(const QString &typed)> unreadNumber = {};
    // The quote the builder writes a box's value in, in the tag's header; none for a value
    // written as the tag's content (the custom template) and for a choice.
    QChar quote = u'\'';
    SiteLookup lookup = SiteLookup::None;
};

// What the value would do to the tag its builder writes it into, as the window's status line says
// it, with the input's caption; empty when nothing. DedeCMS ends a quoted value at its next quote
// of that kind and a tag's header at its first }, quoted or not.
QString InputValueProblem(const InputDescription &input, const QString &value);

// What the checker says of each tag header in the builder's text that passes 1,024 bytes in the
// site's charset: DedeCMS drops such a tag whole. Empty when none does.
QStringList DroppedHeaders(const QString &text, HeaderBytes charset);

// An input and how a value of it goes into the builder's request.
template <typename Request>
struct RequestInput {
    InputDescription description;
    std::function<void(Request &, const QString &)> setText = {}; // a box: the text as typed
    std::function<void(Request &, int)> choose = {};               // a choice or check box: the item's position
};

// A builder: its name on the command line, where it sits in the window, the caption of the button
// that writes its text, its inputs in the form's order, and how the window's finder lists it.
struct BuilderDescription {
    QString name = {};
    QString page = {};  // the caption of its tab page
    QString place = {}; // the page, and the group box where the page has several builders
    QString button = {};
    QList<InputDescription> inputs = {};
    QString title = {};    // the finder's caption
    QString summary = {};  // the finder's one-line description
    QString keywords = {}; // what else a search in the finder finds it by
    bool countsBytes = false; // writes title or summary lengths in bytes of the site's charset
};

// Values for a builder's inputs by option: a box's text as typed, a choice's or check box's item
// by position. An input left out keeps its initial value.
struct BuilderValues {
    QHash<QString, QString> texts = {};
    QHash<QString, int> choices = {};
    HeaderBytes charset = HeaderBytes::Gbk; // the site's, for the builders that count bytes
    int serial = 1; // the HTML5 slideshow's block number, so that two blocks on a page differ
};

// What a builder gives for its values: the output box's new text (none when it refuses and the
// window leaves the box as it is), the messages the window shows before it writes the text, and
// the options whose text gives no number, each with what the builder takes instead ("rows" and
// "is not a number; the tag takes 0").
struct ComposedText {
    std::optional<QString> text = {};
    QList<Message> messages = {};
    QList<std::pair<QString, QString>> unreadNumbers = {};
    // What the output box shows while the messages are up; null when the box stays as it was.
    QString textWhileMessages = {};
    // The inputs the builder sets after its messages, by option (the arclist's summary length).
    QHash<QString, QString> setInputs = {};
};

// The named builder's text for the values, as its generate button writes it; nothing for a
// builder not described.
std::optional<ComposedText> ComposeBuilder(const QString &builder, const BuilderValues &values);

const QList<RequestInput<ArclistRequest>> &ArclistInputs();
const QList<RequestInput<ListRequest>> &ListInputs();
const QList<RequestInput<ChannelRequest>> &ChannelInputs();
const QList<RequestInput<AddfieldsRequest>> &AddfieldsInputs();
// The Flash slideshow's inputs, taken as typed; the HTML5 slideshow's are the same boxes, from
// whose width and height it reads sizes in pixels, and a column box of its own.
const QList<RequestInput<SlideshowRequest>> &SlideshowInputs();
const QList<RequestInput<SlideshowRequest>> &Html5SlideshowInputs();

BuilderDescription ArclistDescription();
BuilderDescription ListDescription();
BuilderDescription ChannelDescription();
BuilderDescription AddfieldsDescription();
BuilderDescription SlideshowDescription();

// The HTML5 slideshow: the window's second builder on the slideshow's inputs.
BuilderDescription Html5SlideshowDescription();

// Every builder of the command line: arclist, list, channel, addfields, slideshow, html5-slideshow.
QList<BuilderDescription> BuilderDescriptions();
// Every builder of the window, in the order of its pages.
QList<BuilderDescription> WindowBuilderDescriptions();

// A request holding every input's initial value.
template <typename Request>
Request InitialRequest(const QList<RequestInput<Request>> &inputs)
{
    Request request;
    for (const RequestInput<Request> &input : inputs) {
        if (TakesAnItem(input.description.kind))
            input.choose(request, input.description.initialItem);
        else
            input.setText(request, input.description.initialText);
    }
    return request;
}
