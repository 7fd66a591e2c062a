// Every composer on any inputs. An input is lines of text: the composer's name ("arclist", "list",
// "channel", "addfields" or "slideshow"; any other first line picks one by its first byte), then
// the request's fields in the order of its struct, one a line: typed texts as they are (a
// backslash before "n" or "r" stands for LF or CR) and combo indices, the style and the HTML5
// slideshow's serial as whole numbers, -1 for no item.
// A missing line leaves the field as the form starts, and a number that does not read leaves the
// index as it was. Whatever comes in:
// - no composer crashes or reads outside its tables, whatever the indices;
// - no number the program writes is "inf" or "nan" (checked when no typed text holds those
//   letters, since typed texts go in as typed);
// - line breaks are CR LF, the composers' own (checked when no typed text holds a line break);
// - each block opens and closes with its tag, and the HTML5 slideshow's names and sizes keep to
//   the characters its header promises.
#include "core/AddfieldsComposer.h"
#include "core/ArclistComposer.h"
#include "core/BuilderDescriptions.h"
#include "core/ChannelComposer.h"
#include "core/Html5SlideshowComposer.h"
#include "core/ListComposer.h"
#include "core/SlideshowComposer.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz_composers: %s:\n%s\n", what, qUtf8Printable(detail));
    std::abort();
}

void expect(bool condition, const char *what, const QString &detail)
{
    if (!condition)
        fail(what, detail);
}

// The request's fields, one a line, taken in order.
class Fields {
public:
    explicit Fields(QStringList lines) : m_lines(std::move(lines)) {}

    void text(QString &field)
    {
        if (m_next < m_lines.size()) {
            QString line = m_lines.at(m_next++);
            field = line.replace(u"\\n"_s, u"\n"_s).replace(u"\\r"_s, u"\r"_s);
        }
    }

    void number(int &field)
    {
        if (m_next < m_lines.size()) {
            bool ok = false;
            const int value = m_lines.at(m_next++).trimmed().toInt(&ok);
            if (ok)
                field = value;
        }
    }

private:
    QStringList m_lines;
    qsizetype m_next = 0;
};

// What the checks look at: the output and every text that went in as typed.
struct Composed {
    QString name;
    QString output;
    QStringList typed;
};

// A number written as "inf" or "nan": a word of its own, so that "infolen" is not one.
const QRegularExpression kNotANumber(u"\\b-?(inf|nan)\\b"_s, QRegularExpression::CaseInsensitiveOption);

void checkCommon(const Composed &composed)
{
    const QString detail = composed.name + u": "_s + composed.typed.join(u" | "_s) + u"\n=> "_s + composed.output;
    bool typedNotANumber = false;
    bool typedBreak = false;
    for (const QString &typed : composed.typed) {
        typedNotANumber = typedNotANumber || typed.contains(u"inf"_s, Qt::CaseInsensitive)
            || typed.contains(u"nan"_s, Qt::CaseInsensitive);
        typedBreak = typedBreak || typed.contains(u'\n') || typed.contains(u'\r');
    }
    if (!typedNotANumber)
        expect(!kNotANumber.match(composed.output).hasMatch(), "a number written as inf or nan", detail);
    if (!typedBreak) {
        const QString &text = composed.output;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'\n')
                expect(i > 0 && text[i - 1] == u'\r', "a line feed without its carriage return", detail);
            if (text[i] == u'\r')
                expect(i + 1 < text.size() && text[i + 1] == u'\n', "a carriage return without its line feed", detail);
        }
    }
}

void checkBlock(const QString &text, QStringView open, QStringView close, const char *what)
{
    expect(text.startsWith(open) && text.endsWith(close), what, text);
}

void arclist(Fields &input)
{
    ArclistRequest request;
    // Choices come as item positions, as the window's combo boxes report them; any other number
    // stands for no item selected.
    int styleItem = 0;
    input.number(styleItem);
    request.style = ItemValue(ArclistStyleItems(), styleItem, ArclistStyle::None);
    input.text(request.columnId);
    input.text(request.rowCount);
    input.text(request.titleLength);
    input.text(request.summaryLength);
    input.text(request.imageHeight);
    input.text(request.imageWidth);
    input.text(request.columns);
    input.text(request.days);
    input.text(request.keyword);
    int flagItem = 0;
    int channelItem = 0;
    int orderItem = 0;
    int dateStyleItem = 0;
    input.number(flagItem);
    input.number(channelItem);
    input.number(orderItem);
    input.number(dateStyleItem);
    request.flag = ItemValue(ArclistFlagItems(), flagItem, ArclistFlag::None);
    request.channel = ItemValue(ArclistChannelItems(), channelItem, ArclistChannel::All);
    request.order = ItemValue(ArclistOrderItems(), orderItem, ArclistOrder::None);
    request.dateStyle = ItemValue(ArclistDateStyleItems(), dateStyleItem, ArclistDateStyle::None);
    const ArclistResult result = ComposeArclist(request);

    const QStringList typed = {request.columnId, request.rowCount, request.titleLength, request.summaryLength,
                               request.imageHeight, request.imageWidth, request.columns, request.days,
                               request.keyword};
    checkCommon({u"arclist"_s, result.text, typed});
    checkCommon({u"arclist while the messages are up"_s, result.textWhileMessages, typed});
    checkBlock(result.text, u"{dede:arclist typeid=", u"{/dede:arclist}", "the arclist block is not whole");
    if (request.style == ArclistStyle::None)
        expect(!result.messages.isEmpty(), "no message for a missing style", result.text);
    for (const Message &message : result.messages)
        expect(!message.text.isEmpty(), "an empty message", result.text);
}

void list(Fields &input)
{
    ListRequest request;
    input.text(request.rowCount);
    input.text(request.titleLength);
    input.text(request.pageSize);
    const QString text = ComposeList(request);
    checkCommon({u"list"_s, text, {request.rowCount, request.titleLength, request.pageSize}});
    checkBlock(text, u"{dede:list row='", u"{/dede:list}", "the list block is not whole");
}

void channel(Fields &input)
{
    ChannelRequest request;
    input.text(request.columnId);
    input.text(request.parentId);
    input.text(request.count);
    int typeItem = 0;
    input.number(typeItem);
    request.type = ItemValue(ChannelTypeItems(), typeItem, ChannelType::None);
    const ChannelResult result = ComposeChannel(request);
    expect(result.text.has_value() != result.message.has_value(), "a channel block is neither written nor refused",
           result.text.value_or(QString()));
    if (result.text) {
        checkCommon({u"channel"_s, *result.text, {request.columnId, request.parentId, request.count}});
        checkBlock(*result.text, u"{dede:channel", u"{/dede:channel}", "the channel block is not whole");
    }
}

void addfields(Fields &input)
{
    AddfieldsRequest request;
    input.text(request.channelTypeId);
    input.text(request.columnId);
    for (QString &name : request.fieldNames)
        input.text(name);
    int sortItem = 0;
    input.number(sortItem);
    request.sort = ItemValue(AddfieldsSortItems(), sortItem, AddfieldsSort::None);
    input.text(request.rowCount);
    const AddfieldsResult result = ComposeAddfields(request);
    QStringList typed = {request.channelTypeId, request.columnId, request.rowCount};
    for (const QString &name : request.fieldNames)
        typed << name;
    checkCommon({u"addfields"_s, result.text, typed});
    checkBlock(result.text, u"{dede:arclist addfields='", u"{/dede:arclist}", "the addfields block is not whole");
    expect(result.message.has_value() == request.channelTypeId.isEmpty(),
           "the missing channel type reminder does not match the box", result.text);
}

bool onlyPrefixCharacters(const QString &text)
{
    for (const QChar c : text) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-'))
            return false;
    }
    return true;
}

void slideshows(Fields &input)
{
    SlideshowRequest request;
    input.text(request.width);
    input.text(request.height);
    input.text(request.pictureCount);
    int serial = 1;
    input.number(serial);
    const QStringList typed = {request.width, request.height, request.pictureCount};

    checkCommon({u"flash slideshow"_s, ComposeSlideshow(request), typed});

    const QString html5 = ComposeHtml5Slideshow(request, serial);
    checkCommon({u"html5 slideshow"_s, html5, typed});
    expect(!html5.endsWith(u'\n'), "the HTML5 slideshow ends with a line break", html5);
    const QString prefix = Html5SlideshowPrefix(request, serial);
    expect(prefix.startsWith(u"vm"_s) && onlyPrefixCharacters(prefix), "a prefix with other characters", prefix);
    for (const QString &size : {request.width, request.height}) {
        const QString pixels = Html5SlideshowPixels(size);
        expect(!pixels.startsWith(u'0'), "pixels with a leading zero", size + u" => "_s + pixels);
        for (const QChar c : pixels)
            expect(c >= u'0' && c <= u'9', "pixels that are not ASCII digits", size + u" => "_s + pixels);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QStringList lines = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(u'\n');
    const QString name = lines.takeFirst();
    static const QStringList kComposers = {u"arclist"_s, u"list"_s, u"channel"_s, u"addfields"_s, u"slideshow"_s};
    qsizetype composer = kComposers.indexOf(name);
    if (composer < 0)
        composer = size == 0 ? 0 : data[0] % kComposers.size();

    Fields fields(lines);
    switch (composer) {
    case 0:
        arclist(fields);
        break;
    case 1:
        list(fields);
        break;
    case 2:
        channel(fields);
        break;
    case 3:
        addfields(fields);
        break;
    default:
        slideshows(fields);
        break;
    }
    return 0;
}
