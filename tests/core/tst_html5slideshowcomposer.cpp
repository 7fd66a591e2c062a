// The HTML5 slideshow block from the composer: the whole block of the initial inputs byte for
// byte, what each typed value changes, the prefix that keeps blocks apart, and the rules by which
// DedeCMS reads the one tag in it.
#include "core/Html5SlideshowComposer.h"
#include "support/GbkSize.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The block of the initial inputs (280, 192, 5) and serial 1: 4,728 bytes in GBK.
const QString kInitialBlock =
    u"<style>\r\n"
    u"#vm280x192n5-1{position:relative;overflow:hidden;width:280px;max-width:100%;height:192px;background:#333}\r\n"
    u"#vm280x192n5-1 .vm280x192n5-1-track{display:flex;height:100%;transition:transform .5s ease}\r\n"
    u"#vm280x192n5-1 .vm280x192n5-1-slide{position:relative;flex:0 0 100%;height:100%}\r\n"
    u"#vm280x192n5-1 .vm280x192n5-1-slide a{display:block;height:100%;color:#fff;text-decoration:none}\r\n"
    u"#vm280x192n5-1 .vm280x192n5-1-slide img{display:block;width:100%;height:100%;object-fit:cover;border:0}\r\n"
    u"#vm280x192n5-1 .vm280x192n5-1-title{position:absolute;left:0;right:0;bottom:0;padding:0 8px;"
    u"background:rgba(0,0,0,.6);font-size:14px;line-height:28px;white-space:nowrap;overflow:hidden;"
    u"text-overflow:ellipsis}\r\n"
    u"#vm280x192n5-1 .vm280x192n5-1-prev,#vm280x192n5-1 .vm280x192n5-1-next{position:absolute;top:50%;"
    u"width:28px;height:40px;margin-top:-34px;padding:0;border:0;background:rgba(0,0,0,.4);color:#fff;"
    u"font-size:24px;line-height:40px;cursor:pointer}\r\n"
    u"#vm280x192n5-1 .vm280x192n5-1-prev{left:0}\r\n"
    u"#vm280x192n5-1 .vm280x192n5-1-next{right:0}\r\n"
    u"#vm280x192n5-1 .vm280x192n5-1-dots{position:absolute;right:6px;bottom:34px;line-height:0}\r\n"
    u"#vm280x192n5-1 .vm280x192n5-1-dot{width:10px;height:10px;margin:0 0 0 6px;padding:0;"
    u"border:1px solid #fff;border-radius:50%;background:rgba(0,0,0,.3);cursor:pointer}\r\n"
    u"#vm280x192n5-1 .vm280x192n5-1-dot[aria-current=true]{background:#fff}\r\n"
    u"#vm280x192n5-1:focus-visible,#vm280x192n5-1 button:focus-visible{outline:2px solid #fc0;outline-offset:-2px}\r\n"
    u"#vm280x192n5-1 [hidden]{display:none}\r\n"
    u"@media (prefers-reduced-motion:reduce){#vm280x192n5-1 .vm280x192n5-1-track{transition:none}}\r\n"
    u"</style>\r\n"
    u"<div id=\"vm280x192n5-1\" role=\"region\" aria-label=\"幻灯片\">\r\n"
    u"<div class=\"vm280x192n5-1-track\">\r\n"
    u"{dede:arclist flag='f' row='5'}\r\n"
    u"<div class=\"vm280x192n5-1-slide\"><a href=\"[field:arcurl/]\"><img src=\"[field:litpic/]\" "
    u"alt=\"[field:title function='html2text(@me)'/]\"><span class=\"vm280x192n5-1-title\" "
    u"aria-hidden=\"true\">[field:title/]</span></a></div>\r\n"
    u"{/dede:arclist}\r\n"
    u"</div>\r\n"
    u"<button type=\"button\" class=\"vm280x192n5-1-prev\" aria-label=\"上一张\" hidden>&lsaquo;</button>\r\n"
    u"<button type=\"button\" class=\"vm280x192n5-1-next\" aria-label=\"下一张\" hidden>&rsaquo;</button>\r\n"
    u"<div class=\"vm280x192n5-1-dots\" hidden></div>\r\n"
    u"</div>\r\n"
    u"<script>\r\n"
    u"(function () {\r\n"
    u"  var p = 'vm280x192n5-1', root = document.getElementById(p);\r\n"
    u"  var track = root && root.querySelector ? root.querySelector('.' + p + '-track') : null;\r\n"
    u"  if (!track || track.children.length < 2) return;\r\n"
    u"  var slides = track.children, count = slides.length, current = 0, hovered = false, focused = false, timer = 0;\r\n"
    u"  var prev = root.querySelector('.' + p + '-prev'), next = root.querySelector('.' + p + '-next');\r\n"
    u"  var dots = root.querySelector('.' + p + '-dots');\r\n"
    u"  var calm = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;\r\n"
    u"  function wait() {\r\n"
    u"    clearTimeout(timer);\r\n"
    u"    if (!hovered && !focused && !(calm && calm.matches)) timer = setTimeout(function () { show(current + 1); }, 4000);\r\n"
    u"  }\r\n"
    u"  function show(k) {\r\n"
    u"    current = (k % count + count) % count;\r\n"
    u"    track.style.transform = 'translateX(' + (-100 * current) + '%)';\r\n"
    u"    for (var i = 0; i < count; i++) {\r\n"
    u"      var link = slides[i].getElementsByTagName('a')[0];\r\n"
    u"      slides[i].setAttribute('aria-hidden', i === current ? 'false' : 'true');\r\n"
    u"      if (link) link.tabIndex = i === current ? 0 : -1;\r\n"
    u"      dots.children[i].setAttribute('aria-current', i === current ? 'true' : 'false');\r\n"
    u"    }\r\n"
    u"    wait();\r\n"
    u"  }\r\n"
    u"  for (var i = 0; i < count; i++) {\r\n"
    u"    var dot = document.createElement('button');\r\n"
    u"    dot.type = 'button';\r\n"
    u"    dot.className = p + '-dot';\r\n"
    u"    dot.setAttribute('aria-label', '第' + (i + 1) + '张');\r\n"
    u"    dots.appendChild(dot);\r\n"
    u"  }\r\n"
    u"  dots.addEventListener('click', function (e) {\r\n"
    u"    var k = [].indexOf.call(dots.children, e.target);\r\n"
    u"    if (k >= 0) show(k);\r\n"
    u"  });\r\n"
    u"  prev.addEventListener('click', function () { show(current - 1); });\r\n"
    u"  next.addEventListener('click', function () { show(current + 1); });\r\n"
    u"  root.addEventListener('keydown', function (e) {\r\n"
    u"    if (e.key !== 'ArrowLeft' && e.key !== 'ArrowRight') return;\r\n"
    u"    e.preventDefault();\r\n"
    u"    show(current + (e.key === 'ArrowLeft' ? -1 : 1));\r\n"
    u"  });\r\n"
    u"  root.addEventListener('mouseenter', function () { hovered = true; wait(); });\r\n"
    u"  root.addEventListener('mouseleave', function () { hovered = false; wait(); });\r\n"
    u"  root.addEventListener('focusin', function () { focused = true; wait(); });\r\n"
    u"  root.addEventListener('focusout', function (e) { focused = root.contains(e.relatedTarget); wait(); });\r\n"
    u"  if (calm && calm.addEventListener) calm.addEventListener('change', wait);\r\n"
    u"  prev.hidden = next.hidden = dots.hidden = false;\r\n"
    u"  root.tabIndex = 0;\r\n"
    u"  show(0);\r\n"
    u"})();\r\n"
    u"</script>"_s;

// Compared with GbkSize(block): each Chinese character of the block takes two bytes in GBK, so
// this is more than the block's character count.
const qsizetype kInitialBlockBytes = 4728;
// The same number is checked for "\r\n", "\n" and "\r" alone, which proves every break is CR LF;
// with no break after "</script>", the block splits into 79 lines.
const qsizetype kInitialBlockLineBreaks = 78;

// The lines of the frame's size and of the loop's opening tag.
const qsizetype kSizeLine = 1;
// Both indexes count from zero in the list Lines() gives: 1 is the frame's rule right after
// "<style>", 19 the loop tag right after the two opening div lines.
const qsizetype kLoopLine = 19;

// Only width, height and pictureCount are set; columnId and every other request field keep their
// defaults.
QString Compose(const QString &width, const QString &height, const QString &count, int serial = 1)
{
    return ComposeHtml5Slideshow({.width = width, .height = height, .pictureCount = count}, serial);
}

// Splits on CR LF alone, so a lone CR or LF would stay inside a line and change the line count
// that typedValues() compares.
QStringList Lines(const QString &text)
{
    return text.split(u"\r\n"_s);
}

// Checks a block against the rules by which DedeCMS reads a template (see the notes on its
// parser): the only tag is the arclist loop, opened and closed once, its header free of quotes
// inside its values and of "}" before its end; the only inner tags are the four field tags, each
// a single tag ended by "/]". Gives an empty text when all is well, else what is wrong.
QString TemplateProblems(const QString &block, const QString &count)
{
    // Counted without regard to case, so a "{DEDE:" carried in by a typed value would count as a
    // second tag.
    if (block.count(u"{dede:"_s, Qt::CaseInsensitive) != 1 || block.count(u"{/dede:"_s, Qt::CaseInsensitive) != 1)
        return u"not exactly one {dede: and one {/dede:"_s;
    const qsizetype open = block.indexOf(u"{dede:"_s);
    // The header ends at the first "}" after the opening, so a "}" inside a value would cut it
    // short and fail the comparison that follows.
    const qsizetype headerEnd = block.indexOf(u'}', open);
    const QString header = block.mid(open, headerEnd + 1 - open);
    // For count "5" the header must read exactly "{dede:arclist flag='f' row='5'}": no other
    // attribute and no other quoting.
    if (header != u"{dede:arclist flag='f' row='"_s + count + u"'}"_s)
        return u"the header reads as "_s + header;
    if (header.size() > 1024)
        return u"the header is longer than DedeCMS reads"_s;
    const qsizetype close = block.indexOf(u"{/dede:arclist}"_s);
    // A missing "{/dede:arclist}" gives -1 from indexOf, which is below headerEnd, so it is
    // reported here as well.
    if (close < headerEnd)
        return u"the loop is not closed after it opens"_s;
    const QString body = block.mid(headerEnd + 1, close - headerEnd - 1);
    // The capture stops at the first "]", so "[field:title/]" yields "title/"; being static, the
    // pattern is compiled once for every call.
    static const QRegularExpression field(u"\\[field:([^\\]]*)\\]"_s);
    QStringList fields;
    for (auto match = field.globalMatch(body); match.hasNext();)
        fields << match.next().captured(1);
    // The four tags must come in this order: the link's arcurl, the picture's litpic, the alt text
    // through html2text and the visible title.
    const QStringList expected = {u"arcurl/"_s, u"litpic/"_s, u"title function='html2text(@me)'/"_s, u"title/"_s};
    if (fields != expected)
        return u"the loop's field tags are "_s + fields.join(u" | "_s);
    // Counting "[field:" over the whole block, case aside, and finding only the loop's four shows
    // that none stands outside the loop.
    if (block.count(u"[field:"_s, Qt::CaseInsensitive) != expected.size())
        return u"a field tag outside the loop"_s;
    // "dede:" occurs once in "{dede:" and once in "{/dede:", so any third occurrence, even without
    // a brace, is reported.
    if (block.count(u"dede:"_s, Qt::CaseInsensitive) != 2)
        return u"dede: written outside the loop's two tags"_s;
    return {};
}

} // namespace

class Html5SlideshowComposerTest : public QObject {
    Q_OBJECT

private slots:
    void initialInputsGiveTheWholeBlock()
    {
        // A default SlideshowRequest stands for the initial inputs 280, 192 and 5, and the
        // comparison with serial 1 below shows the default serial is 1.
        const QString block = ComposeHtml5Slideshow(SlideshowRequest());
        QCOMPARE(block, kInitialBlock);
        QCOMPARE(GbkSize(block), kInitialBlockBytes);
        QCOMPARE(block.count(u"\r\n"_s), kInitialBlockLineBreaks);
        // Counts of '\n' and '\r' equal to the CR LF count rule out any lone line feed or carriage
        // return.
        QCOMPARE(block.count(u'\n'), kInitialBlockLineBreaks);
        QCOMPARE(block.count(u'\r'), kInitialBlockLineBreaks);
        QVERIFY(block.endsWith(u"</script>"_s));
        QCOMPARE(Lines(block).at(kSizeLine),
            u"#vm280x192n5-1{position:relative;overflow:hidden;width:280px;max-width:100%;height:192px;background:#333}"_s);
        QCOMPARE(Lines(block).at(kLoopLine), u"{dede:arclist flag='f' row='5'}"_s);
        // The prefix is "vm", the width, "x", the height, "n", the picture number, "-" and the
        // serial.
        QCOMPARE(Html5SlideshowPrefix(SlideshowRequest()), u"vm280x192n5-1"_s);
        QCOMPARE(ComposeHtml5Slideshow(SlideshowRequest(), 1), block);
    }

    void columnLimitsTheLoop_data()
    {
        QTest::addColumn<QString>("columnId");
        QTest::addColumn<QString>("loopLine");
        // An empty column adds no typeid; a filled one is appended after row as typed, commas
        // included.
        QTest::newRow("none") << u""_s << u"{dede:arclist flag='f' row='5'}"_s;
        QTest::newRow("column 3") << u"3"_s << u"{dede:arclist flag='f' row='5' typeid='3'}"_s;
        QTest::newRow("several, as typed") << u"3,7"_s << u"{dede:arclist flag='f' row='5' typeid='3,7'}"_s;
    }

    // The column goes into the loop's tag only; every other line is the initial block's.
    void columnLimitsTheLoop()
    {
        QFETCH(QString, columnId);
        QFETCH(QString, loopLine);
        SlideshowRequest request;
        request.columnId = columnId;
        QStringList expected = Lines(kInitialBlock);
        expected[kLoopLine] = loopLine;
        // The whole block is compared line by line, so a column that reached any other line would
        // fail here.
        QCOMPARE(Lines(ComposeHtml5Slideshow(request)), expected);
        // The column changes nothing outside the loop's tag, the prefix included.
        QCOMPARE(Html5SlideshowPrefix(request), u"vm280x192n5-1"_s);
    }

    // No outside address, no library: the block stands alone.
    void initialBlockStandsAlone()
    {
        const QString block = ComposeHtml5Slideshow(SlideshowRequest());
        // No "http" anywhere, in any case, so the block names no outside address.
        QVERIFY(!block.contains(u"http"_s, Qt::CaseInsensitive));
        // "//" is absent too, which rules out addresses without a scheme as well as line comments
        // in the script.
        QVERIFY(!block.contains(u"//"_s));
        // The one "src=" is the picture's, taken from [field:litpic/]; the script tag has none and
        // loads nothing from a file.
        QCOMPARE(block.count(u"src="_s), 1);
        QCOMPARE(block.count(u"<script"_s), 1);
        QCOMPARE(block.count(u"<style"_s), 1);
        QCOMPARE(TemplateProblems(block, u"5"_s), QString());
    }

    // The typed values: the number goes into the loop as typed, as in the Flash script; the sizes
    // reach the style sheet as digits only, or fall back; the prefix takes letters and digits.
    void typedValues_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("serial");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("prefix");

        const QString initialSize = u"width:280px;max-width:100%;height:192px"_s;
        QTest::newRow("initial") << u"280"_s << u"192"_s << u"5"_s << 1 << initialSize << u"vm280x192n5-1"_s;
        QTest::newRow("third block") << u"280"_s << u"192"_s << u"5"_s << 3 << initialSize << u"vm280x192n5-3"_s;
        QTest::newRow("ten pictures") << u"280"_s << u"192"_s << u"10"_s << 1 << initialSize << u"vm280x192n10-1"_s;
        QTest::newRow("other size") << u"640"_s << u"360"_s << u"8"_s << 2
                                    << u"width:640px;max-width:100%;height:360px"_s << u"vm640x360n8-2"_s;
        // The picture number reaches the loop as typed, even when empty: the loop line then has
        // row='' and the prefix part after "n" is empty.
        QTest::newRow("no number") << u"280"_s << u"192"_s << QString() << 1 << initialSize << u"vm280x192n-1"_s;
        QTest::newRow("number not a number") << u"280"_s << u"192"_s << u"abc"_s << 1 << initialSize << u"vm280x192nabc-1"_s;
        // The spaces stay in the loop's row value, which typedValues() compares with the number as
        // typed, but are dropped from the prefix.
        QTest::newRow("number with spaces") << u"280"_s << u"192"_s << u" 6 "_s << 1 << initialSize << u"vm280x192n6-1"_s;
        // With no width the frame takes the full width and loses its max-width.
        QTest::newRow("no width") << QString() << u"192"_s << u"5"_s << 1 << u"width:100%;height:192px"_s << u"vmx192n5-1"_s;
        // With no height the frame keeps the ratio 35/24, which is 280:192 reduced; the "no sizes"
        // and "leading zeros" rows show the same ratio whatever the width.
        QTest::newRow("no height") << u"280"_s << QString() << u"5"_s << 1
                                   << u"width:280px;max-width:100%;aspect-ratio:35/24"_s << u"vm280xn5-1"_s;
        QTest::newRow("no sizes") << QString() << QString() << u"5"_s << 1 << u"width:100%;aspect-ratio:35/24"_s
                                  << u"vmxn5-1"_s;
        QTest::newRow("width not a number") << u"abc"_s << u"192"_s << u"5"_s << 1 << u"width:100%;height:192px"_s
                                            << u"vmabcx192n5-1"_s;
        // The prefix lowercases letters, "High" becoming "high", while a height that does not
        // start with a digit falls back to the ratio.
        QTest::newRow("height not a number") << u"280"_s << u"High"_s << u"5"_s << 1
                                             << u"width:280px;max-width:100%;aspect-ratio:35/24"_s << u"vm280xhighn5-1"_s;
        QTest::newRow("width with spaces") << u" 300 "_s << u"192"_s << u"5"_s << 1
                                           << u"width:300px;max-width:100%;height:192px"_s << u"vm300x192n5-1"_s;
        // "px", in either case, is left out of the size but kept, lowercased, in the prefix.
        QTest::newRow("width in px") << u"300px"_s << u"200PX"_s << u"5"_s << 1
                                     << u"width:300px;max-width:100%;height:200px"_s << u"vm300pxx200pxn5-1"_s;
        // The size stops at the point, giving 300, while the prefix drops only the point itself,
        // giving "3005".
        QTest::newRow("width with a fraction") << u"300.5"_s << u"192"_s << u"5"_s << 1
                                               << u"width:300px;max-width:100%;height:192px"_s << u"vm3005x192n5-1"_s;
        // A height of "00" is zero and falls back to the ratio, though the prefix keeps both
        // zeros.
        QTest::newRow("leading zeros") << u"0280"_s << u"00"_s << u"5"_s << 1
                                       << u"width:280px;max-width:100%;aspect-ratio:35/24"_s << u"vm0280x00n5-1"_s;
        QTest::newRow("zero width") << u"0"_s << u"192"_s << u"5"_s << 1 << u"width:100%;height:192px"_s << u"vm0x192n5-1"_s;
        // The sign keeps the width from being read as a size, yet the prefix drops it and keeps
        // "280", the same prefix as the initial block's.
        QTest::newRow("negative width") << u"-280"_s << u"192"_s << u"5"_s << 1 << u"width:100%;height:192px"_s
                                        << u"vm280x192n5-1"_s;
        // Full-width digits count neither as a size nor in the prefix, which keeps only ASCII
        // letters and digits.
        QTest::newRow("full-width digits") << u"２８０"_s << u"192"_s << u"5"_s << 1 << u"width:100%;height:192px"_s
                                           << u"vmx192n5-1"_s;
        QTest::newRow("Chinese") << u"宽280"_s << u"192高"_s << u"五"_s << 1
                                 << u"width:100%;height:192px"_s << u"vm280x192n-1"_s;
        // Only the leading digits reach the style sheet, so the width is 280; the prefix keeps
        // letters and digits, at most eight of them, "280style".
        QTest::newRow("breaking out of the style") << u"280;}</style><script>"_s << u"192}"_s << u"5"_s << 1
                                                   << initialSize << u"vm280stylex192n5-1"_s;
        // Sizes keep every digit, but each typed part of the prefix is cut to eight characters:
        // "123456789012" becomes "12345678".
        QTest::newRow("long values") << u"123456789012"_s << u"99999999999999999999"_s << u"1234567890"_s << 1
                                     << u"width:123456789012px;max-width:100%;height:99999999999999999999px"_s
                                     << u"vm12345678x99999999n12345678-1"_s;
        // The quote is dropped from the prefix, while the loop line still carries the number as
        // typed, "5'".
        QTest::newRow("quote in the number") << u"280"_s << u"192"_s << u"5'"_s << 1 << initialSize << u"vm280x192n5-1"_s;
    }

    void typedValues()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, count);
        QFETCH(int, serial);
        QFETCH(QString, size);
        QFETCH(QString, prefix);

        // Whatever the row's values, the block must keep the same 79 lines.
        const QString block = Compose(width, height, count, serial);
        const QStringList lines = Lines(block);
        QCOMPARE(lines.size(), kInitialBlockLineBreaks + 1);
        QCOMPARE(Html5SlideshowPrefix({.width = width, .height = height, .pictureCount = count}, serial), prefix);
        QCOMPARE(lines.at(kSizeLine),
            u"#"_s + prefix + u"{position:relative;overflow:hidden;"_s + size + u";background:#333}"_s);
        QCOMPARE(lines.at(kLoopLine), u"{dede:arclist flag='f' row='"_s + count + u"'}"_s);

        // Every name in the block is the prefix's, and the rest is the initial block's.
        QVERIFY(QRegularExpression(u"^vm[a-z0-9]*x[a-z0-9]*n[a-z0-9]*-[0-9]+$"_s).match(prefix).hasMatch());
        // Exactly one element takes the prefix as its id, so blocks with different prefixes have
        // different ids.
        QCOMPARE(block.count(u"id=\""_s + prefix + u'"'), 1);
        // 38 is how often the initial block names its prefix; every row must keep that count, so
        // no name loses or gains the prefix.
        QCOMPARE(block.count(prefix), 38);
        QString renamed = block;
        // Renaming the prefix back and restoring the two lines that may change must give the
        // initial block, so nothing else depends on the typed values.
        renamed.replace(prefix, u"vm280x192n5-1"_s);
        QStringList initialLines = Lines(kInitialBlock);
        initialLines[kSizeLine] = u"#vm280x192n5-1{position:relative;overflow:hidden;"_s + size + u";background:#333}"_s;
        initialLines[kLoopLine] = lines.at(kLoopLine);
        QCOMPARE(renamed, initialLines.join(u"\r\n"_s));
    }

    // Whatever the sizes, the template reads the same way; the number is the Flash script's own
    // concern, so only numbers that keep the header whole are checked here.
    void templateRules_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("count");
        QTest::newRow("initial") << u"280"_s << u"192"_s << u"5"_s;
        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("words") << u"abc"_s << u"def"_s << u"ghi"_s;
        // Braces and tags typed as sizes must not reach the template: sizes keep only digits and
        // the prefix only letters and digits, so no "{", "[" or ":" is written from them.
        QTest::newRow("braces and tags") << u"{dede:global.x/}"_s << u"[field:id/]}"_s << u"12"_s;
    }

    void templateRules()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, count);
        // The number goes in as typed, and the header TemplateProblems expects contains it as
        // typed.
        QCOMPARE(TemplateProblems(Compose(width, height, count), count), QString());
    }

    // Blocks of the same inputs differ in their prefix alone, so two can share a page.
    void serialsKeepBlocksApart()
    {
        const QString first = ComposeHtml5Slideshow(SlideshowRequest(), 1);
        const QString second = ComposeHtml5Slideshow(SlideshowRequest(), 2);
        QVERIFY(first != second);
        QVERIFY(!first.contains(u"vm280x192n5-2"_s));
        QString renamed = second;
        // Renaming the second block's prefix to the first's gives the first block back exactly, so
        // the serial changes the prefix and nothing else.
        QCOMPARE(renamed.replace(u"vm280x192n5-2"_s, u"vm280x192n5-1"_s), first);
        // The serial is written in decimal with every digit: 12 gives "-12".
        QCOMPARE(Html5SlideshowPrefix(SlideshowRequest(), 12), u"vm280x192n5-12"_s);
    }

    void pixels_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pixels");
        QTest::newRow("plain") << u"280"_s << u"280"_s;
        QTest::newRow("spaces") << u"\t 300 \n"_s << u"300"_s;
        QTest::newRow("unit") << u"300px"_s << u"300"_s;
        QTest::newRow("fraction") << u"300.9"_s << u"300"_s;
        // Reading stops at the first character that is not a digit, so "28a0" gives 28.
        QTest::newRow("digits later") << u"28a0"_s << u"28"_s;
        // Leading zeros are dropped, so "007" gives "7"; "000" is zero and gives no size at all.
        QTest::newRow("leading zeros") << u"007"_s << u"7"_s;
        QTest::newRow("zero") << u"000"_s << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("word") << u"auto"_s << QString();
        // A sign or a leading point is not a digit, so nothing is read and the result is empty.
        QTest::newRow("sign") << u"+280"_s << QString();
        QTest::newRow("point first") << u".5"_s << QString();
    }

    void pixels()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pixels);
        // Results agree with the size rows of typedValues_data: "300.5" there and "300.9" here
        // both give 300.
        QCOMPARE(Html5SlideshowPixels(typed), pixels);
    }
};

QTEST_APPLESS_MAIN(Html5SlideshowComposerTest)
#include "tst_html5slideshowcomposer.moc"
