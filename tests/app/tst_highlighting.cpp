// The colours of the output boxes on the real window: tags, attributes, fields, HTML and SQL
// keywords coloured line by line, the checker's findings underlined where they are, colours that
// suit a dark theme, and never a byte of the text changed.
#include "app/EditBoxes.h"
#include "app/FormWidgets.h"
#include "app/TemplateHighlighter.h"
#include "core/SnippetCatalogue.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Returns the highlighter child attached to the box's own document, or null. The match is by
// document, not merely by being a child of the box.
TemplateHighlighter *highlighterOf(const QPlainTextEdit *box)
{
    for (auto *highlighter : box->findChildren<TemplateHighlighter *>()) {
        if (highlighter->document() == box->document())
            return highlighter;
    }
    return nullptr;
}

// The format the highlighter gave the character at `position` of the line; an empty format for
// an uncoloured character.
QTextCharFormat formatAt(const QTextBlock &block, int position)
{
    // Scans the line layout's format ranges and returns the first one holding the position.
    // Outside every range the default QTextCharFormat comes back, which tests use to mean
    // uncoloured.
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (position >= range.start && position < range.start + range.length)
            return range.format;
    }
    return {};
}

// Finds the first occurrence of found on the 0-based line and reads the format at its start plus
// offset. For example, "=1" with offset 1 reads the 1, and with offset 0 reads the =.
QTextCharFormat formatOf(const QPlainTextEdit *box, int line, QStringView found, int offset = 0)
{
    const QTextBlock block = box->document()->findBlockByNumber(line);
    const qsizetype at = block.text().indexOf(found);
    // A missing text aborts the run with qFatal rather than reading a format at a wrong position.
    if (at < 0)
        qFatal("Line %d has no %s", line, qUtf8Printable(found.toString()));
    return formatAt(block, int(at) + offset);
}

QColor colourOf(const QTextCharFormat &format)
{
    // Only the foreground brush's colour is taken; weight and underline are checked separately
    // where they matter.
    return format.foreground().color();
}

double luminance(const QColor &colour)
{
    // Linearises each sRGB channel in the range 0 to 1. It then weights red, green and blue into a
    // relative luminance from 0 for black to 1 for white.
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The ratio of the lighter to the darker luminance, each plus 0.05. It runs from 1 for equal
    // colours to 21 for black on white, and the argument order does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette darkPalette()
{
    // A dark palette set by hand, with dark Window and Base and light text. This lets FormatsFor
    // be tested on a dark background whatever the platform theme.
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
    palette.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    palette.setColor(QPalette::Text, QColor(0xdc, 0xdc, 0xdc));
    palette.setColor(QPalette::Link, QColor(0x2a, 0x82, 0xda));
    palette.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    return palette;
}

void showPageOf(MainWindowFixture &f, QWidget *control)
{
    auto *tabs = f.widget<QTabWidget>(u"pageTabs");
    // Selects the tab page containing the control, so its box is shown before focus or key events
    // reach it.
    for (int page = 0; page < tabs->count(); ++page) {
        if (tabs->widget(page)->isAncestorOf(control))
            tabs->setCurrentIndex(page);
    }
}

// Findings written as "E@1 W@14 N@3": the severity's letter and the 1-based column, on one line.
QList<Finding> findingsFrom(QStringView written)
{
    QList<Finding> findings;
    // Splits on spaces and skips empty items. Letter E gives an error, W a warning and any other
    // letter a note. sliced(2) skips the letter and the @, so "W@14" is a warning at column 14.
    for (const QStringView item : written.tokenize(u' ', Qt::SkipEmptyParts)) {
        Finding finding;
        finding.severity = item[0] == u'E' ? Severity::Error : item[0] == u'W' ? Severity::Warning : Severity::Note;
        finding.column = item.sliced(2).toInt();
        findings.append(finding);
    }
    return findings;
}

// Underlines written as "E0-5 W5-9": the severity's letter, the first index and the index past the last.
QString described(const QList<TemplateHighlighter::Underline> &underlines)
{
    QStringList parts;
    for (const TemplateHighlighter::Underline &underline : underlines)
        parts << u"%1%2-%3"_s.arg(QChar(underline.severity == Severity::Error ? u'E' : u'W')).arg(underline.start).arg(underline.end);
    return parts.join(u' ');
}

// `count` tags, each opened inside the header of the one before, all closed at the end.
QString nestedTags(int count)
{
    // Each opening is 8 characters. Count 3 gives "{dede:x {dede:x {dede:x }}}", 27 characters,
    // with the first closing brace at index 24.
    return u"{dede:x "_s.repeated(count) + QString(count, u'}');
}

} // namespace

class HighlightingTest : public QObject {
    Q_OBJECT

private slots:
    void everyMultiLineBoxIsColoured()
    {
        MainWindowFixture f;
        QStringList boxes;
        for (const FormTextEdit *box : f.window().findChildren<FormTextEdit *>()) {
            // Fails with the name of the box that has no highlighter on its document.
            QVERIFY2(highlighterOf(box), qPrintable(box->objectName()));
            boxes << box->objectName();
        }
        QStringList expected = {u"sqlOutput"_s, u"contentOutput"_s, u"arclistOutput"_s, u"slideshowOutput"_s,
                                u"addfieldsOutput"_s, u"listOutput"_s, u"arclistCustomTemplateEdit"_s};
        // Both lists are sorted so findChildren's order does not matter. The exact match also
        // fails if a multi-line box exists that is not listed.
        boxes.sort();
        expected.sort();
        QCOMPARE(boxes, expected);
    }

    void tagsAttributesFieldsAndHtml()
    {
        MainWindowFixture f;
        f.click(u"generateArclistButton");
        auto *box = f.widget<QPlainTextEdit>(u"arclistOutput");
        QVERIFY(box->toPlainText().startsWith(u"{dede:arclist typeid=1 row=5"));
        const TemplateHighlighter::Formats formats = TemplateHighlighter::FormatsFor(box->palette());
        // Line 0: {dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' }
        const QTextBlock first = box->document()->firstBlock();
        // At least one format range on the first line shows the highlighter ran on the generated
        // text.
        QVERIFY(!first.layout()->formats().isEmpty());
        QCOMPARE(colourOf(formatOf(box, 0, u"{dede:arclist")), colourOf(formats.tag));
        QCOMPARE(formatOf(box, 0, u"{dede:arclist").fontWeight(), int(QFont::Bold));
        // The first "arclist" is the one inside "{dede:arclist" at index 6. Offset 6 therefore
        // reads index 12, its last letter, so the tag colour covers the whole name.
        QCOMPARE(colourOf(formatOf(box, 0, u"arclist", 6)), colourOf(formats.tag));
        QCOMPARE(colourOf(formatOf(box, 0, u"typeid")), colourOf(formats.attribute));
        QCOMPARE(colourOf(formatOf(box, 0, u"=1", 1)), colourOf(formats.value));
        QCOMPARE(colourOf(formatOf(box, 0, u"'pubdate'")), colourOf(formats.value));
        QCOMPARE(colourOf(formatOf(box, 0, u" }", 1)), colourOf(formats.tag));
        QCOMPARE(colourOf(formatOf(box, 0, u"=1")), colourOf(formats.attribute)); // the = goes with its name
        // A space takes the colour before it: one run of colour, not three.
        QCOMPARE(formatOf(box, 0, u" typeid"), formats.tag);
        QCOMPARE(formatOf(box, 0, u" row"), formats.value);
        // Line 2: <a href='[field:arcurl/]'>[field:title/]</a>  <br/>
        QCOMPARE(colourOf(formatOf(box, 2, u"<a")), colourOf(formats.htmlTag));
        QCOMPARE(colourOf(formatOf(box, 2, u"href")), colourOf(formats.htmlAttribute));
        QCOMPARE(colourOf(formatOf(box, 2, u"'[field")), colourOf(formats.htmlValue));
        QCOMPARE(colourOf(formatOf(box, 2, u"[field:arcurl")), colourOf(formats.field));
        QCOMPARE(colourOf(formatOf(box, 2, u"/]'", 1)), colourOf(formats.field));
        QCOMPARE(colourOf(formatOf(box, 2, u"]'>", 1)), colourOf(formats.htmlValue));
        QCOMPARE(colourOf(formatOf(box, 2, u"[field:title")), colourOf(formats.field));
        QCOMPARE(colourOf(formatOf(box, 2, u"</a>")), colourOf(formats.htmlTag));
        QCOMPARE(formatOf(box, 2, u"  <br"), formats.htmlTag);
        // Line 4: {/dede:arclist}
        QCOMPARE(colourOf(formatOf(box, 4, u"{/dede:arclist}")), colourOf(formats.tag));
        QCOMPARE(colourOf(formatOf(box, 4, u"}")), colourOf(formats.tag));
        // The colours differ from one another and from the plain text.
        const QList<QColor> colours = {colourOf(formats.tag), colourOf(formats.field), colourOf(formats.attribute),
                                       colourOf(formats.value), colourOf(formats.sqlKeyword), colourOf(formats.htmlTag)};
        // Every pair of the six colours differs, and none equals the palette's plain text colour.
        for (qsizetype a = 0; a < colours.size(); ++a) {
            QVERIFY(colours[a] != box->palette().color(QPalette::Text));
            for (qsizetype b = a + 1; b < colours.size(); ++b)
                QVERIFY(colours[a] != colours[b]);
        }
    }

    void sqlKeywordsInsideSqlValues()
    {
        MainWindowFixture f;
        // Picking this item fills sqlOutput with the SQL tag quoted in the comment below.
        f.click(u"uchomeBlogsPick");
        auto *box = f.widget<QPlainTextEdit>(u"sqlOutput");
        const TemplateHighlighter::Formats formats = TemplateHighlighter::FormatsFor(box->palette());
        // {dede:sql sql="Select subject,viewnum,blogid,uid From uchome_blog order by blogid desc limit 0,8"}
        QCOMPARE(colourOf(formatOf(box, 0, u" sql=", 1)), colourOf(formats.attribute));
        for (QStringView keyword : {u"Select", u"From", u"order", u"by", u"desc", u"limit"}) {
            QCOMPARE(colourOf(formatOf(box, 0, keyword)), colourOf(formats.sqlKeyword));
            QCOMPARE(formatOf(box, 0, keyword).fontWeight(), int(QFont::Bold));
        }
        QCOMPARE(colourOf(formatOf(box, 0, u"subject,")), colourOf(formats.value));
        QCOMPARE(colourOf(formatOf(box, 0, u"uchome_blog")), colourOf(formats.value));
        QCOMPARE(colourOf(formatOf(box, 0, u"\"Select")), colourOf(formats.value));

        // Only inside sql="…": the same words elsewhere are an attribute value, or plain text.
        SetPlainText(*box, u"{dede:arclist orderby='pubdate desc'}\r\nselect from\r\n{/dede:arclist}"_s);
        // After the whole text is replaced and coloured again, desc inside orderby is an ordinary
        // value.
        QCOMPARE(colourOf(formatOf(box, 0, u"desc")), colourOf(formats.value));
        // The default format means this word on the plain second line got no colour at all.
        QCOMPARE(formatOf(box, 1, u"select"), QTextCharFormat());
    }

    void statesCarryAcrossLines()
    {
        MainWindowFixture f;
        auto *box = f.widget<QPlainTextEdit>(u"sqlOutput");
        const TemplateHighlighter::Formats formats = TemplateHighlighter::FormatsFor(box->palette());
        // The SQL value, the HTML comment, the script and the img tag each span lines. Every check
        // below depends on the state handed from one line to the next.
        SetPlainText(*box, u"{dede:sql sql=\"Select a\r\nFrom dede_archives\r\nwhere id > 0\"}\r\n"
                           u"<li>[field:a/]</li>\r\n{/dede:sql}\r\n"
                           u"<!-- a comment\r\n{dede:global.cfg_webname/}\r\n-->\r\n"
                           u"<script>\r\nfor(i=1;i<picarr.length;i++){}\r\n</script>\r\n"
                           u"<img src=\"a.png\"\r\n alt=\"[field:title/]\">"_s);
        QCOMPARE(colourOf(formatOf(box, 1, u"From")), colourOf(formats.sqlKeyword));
        QCOMPARE(colourOf(formatOf(box, 1, u"dede_archives")), colourOf(formats.value));
        QCOMPARE(colourOf(formatOf(box, 2, u"where")), colourOf(formats.sqlKeyword));
        QCOMPARE(colourOf(formatOf(box, 2, u"\"}", 1)), colourOf(formats.tag));
        QCOMPARE(colourOf(formatOf(box, 3, u"<li>")), colourOf(formats.htmlTag));
        QCOMPARE(colourOf(formatOf(box, 5, u"a comment")), colourOf(formats.comment));
        QCOMPARE(colourOf(formatOf(box, 6, u"{dede:global")), colourOf(formats.tag)); // DedeCMS reads tags in comments
        QCOMPARE(colourOf(formatOf(box, 7, u"-->")), colourOf(formats.comment));
        QCOMPARE(colourOf(formatOf(box, 8, u"<script")), colourOf(formats.htmlTag));
        // Inside the script, the "<picarr" that follows i gets no format at all.
        QCOMPARE(formatOf(box, 9, u"<picarr"), QTextCharFormat()); // a comparison in a script, not a tag
        QCOMPARE(colourOf(formatOf(box, 10, u"</script")), colourOf(formats.htmlTag));
        QCOMPARE(colourOf(formatOf(box, 12, u"alt")), colourOf(formats.htmlAttribute));
        QCOMPARE(colourOf(formatOf(box, 12, u"[field:title")), colourOf(formats.field));
    }

    // The colours read DedeCMS's tags as the checker does, from the same tokens.
    void tagsReadAsTheCheckerReadsThem()
    {
        MainWindowFixture f;
        auto *box = f.widget<QPlainTextEdit>(u"sqlOutput");
        const TemplateHighlighter::Formats formats = TemplateHighlighter::FormatsFor(box->palette());
        // "\}" does not end a header; "}" in quotes does.
        SetPlainText(*box, u"{dede:x a='b\\}c' d='e'/}\r\n{dede:x a='b}c' d='e'/}"_s);
        QCOMPARE(colourOf(formatOf(box, 0, u"c'")), colourOf(formats.value));
        QCOMPARE(colourOf(formatOf(box, 0, u"d=")), colourOf(formats.attribute));
        QCOMPARE(formatOf(box, 1, u"c'"), QTextCharFormat());
        QCOMPARE(formatOf(box, 1, u"d="), QTextCharFormat());
        // "\'" does not end a value.
        SetPlainText(*box, u"{dede:x a='it\\'s b' c=1/}"_s);
        QCOMPARE(colourOf(formatOf(box, 0, u"b'")), colourOf(formats.value));
        QCOMPARE(colourOf(formatOf(box, 0, u"c=")), colourOf(formats.attribute));
        // The marker is matched exactly, and U+3000 is part of a name.
        SetPlainText(*box, u"{DEDE:x a='1'/} {dede:arclist\u3000row='5'/}"_s);
        // Matching is case-sensitive, so uppercase DEDE is not read as a tag.
        QCOMPARE(formatOf(box, 0, u"{DEDE").foreground().style(), Qt::NoBrush); // underlined, not coloured
        // U+3000 does not end the tag name, so row is still coloured as part of the tag.
        QCOMPARE(colourOf(formatOf(box, 0, u"row")), colourOf(formats.tag));

        // A header that loses its brace loses its colours on the lines before too.
        SetPlainText(*box, u"{dede:sql sql='select a\r\nfrom b'}\r\n<p>x</p>"_s);
        QCOMPARE(colourOf(formatOf(box, 0, u"select")), colourOf(formats.sqlKeyword));
        QTextCursor cursor(box->document()->findBlockByNumber(1));
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.deletePreviousChar();
        QCOMPARE(formatOf(box, 0, u"select").foreground().style(), Qt::NoBrush); // underlined, not coloured
        QCOMPARE(colourOf(formatOf(box, 0, u"{dede:sql")), colourOf(formats.tag));
        cursor.insertText(u"}"_s);
        QCOMPARE(colourOf(formatOf(box, 0, u"select")), colourOf(formats.sqlKeyword));
    }

    // A change is coloured as the same text set at once would be: the changed lines, the lines
    // after them whose HTML state moved, and the lines whose tags or findings the change moved.
    void changesColouredAsTheWholeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("removed"); // characters taken away there, line breaks included
        QTest::addColumn<QString>("inserted");
        // The shared text has an HTML attribute, a two-line SQL header, a script, a two-line img
        // tag, a comment and a final paragraph. Each edit below can therefore shift state for the
        // lines after it.
        const QString text = u"<p class=\"a\">\r\n{dede:sql sql='select a\r\nfrom b'}\r\n"
                             u"<li>[field:a/]</li>\r\n{/dede:sql}\r\n<script>\r\nif(a<b){}\r\n</script>\r\n"
                             u"<img src=\"x\"\r\n alt=\"[field:title/]\">\r\n<!-- note -->\r\n<p>end</p>"_s;
        // Each row gives a 0-based line, a column on it, the characters selected from there and
        // the text typed over them.
        QTest::newRow("a comment opened") << text << 0 << 0 << 0 << u"<!-- "_s;
        QTest::newRow("a comment's end taken away") << text << 10 << 9 << 3 << QString();
        QTest::newRow("a header opened") << text << 4 << 0 << 0 << u"{dede:x a='"_s;
        QTest::newRow("a header's brace taken away") << text << 2 << 7 << 1 << QString();
        QTest::newRow("lines joined") << text << 1 << 23 << 1 << QString();
        QTest::newRow("lines taken away") << text << 3 << 0 << 28 << QString();
        // The pasted text uses bare LF breaks, opens a style block and leaves an attribute value
        // unclosed.
        QTest::newRow("lines pasted") << text << 6 << 2 << 0
                                      << u"a\n<style>\n{dede:arclist row='3'}\n[field:title/]\n{/dede:arclist}\n</style>\n<p class=\"x"_s;
        QTest::newRow("the end block closed") << u"{dede:arclist}\r\n<li>[field:title/]</li>"_s << 1 << 23 << 0
                                              << u"\n{/dede:arclist}"_s;
    }

    void changesColouredAsTheWholeText()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(int, removed);
        QFETCH(QString, inserted);
        MainWindowFixture f;
        // Two boxes of one window: the edited box takes the change incrementally. The other gets
        // the resulting text in one SetPlainText and serves as the reference colouring.
        auto *edited = f.widget<QPlainTextEdit>(u"sqlOutput");
        auto *whole = f.widget<QPlainTextEdit>(u"contentOutput");
        SetPlainText(*edited, text);
        QTextCursor cursor(edited->document()->findBlockByNumber(line));
        // Moves column characters right from the line's start, then selects removed characters;
        // insertText replaces the selection.
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
        cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, removed);
        cursor.insertText(inserted);
        SetPlainText(*whole, PlainText(*edited));
        QCOMPARE(edited->document()->blockCount(), whole->document()->blockCount());
        // Text, format ranges and user state must match line by line. QSyntaxHighlighter stores
        // each block's state as the user state, so a wrong handover between lines shows here too.
        for (QTextBlock a = edited->document()->begin(), b = whole->document()->begin(); a.isValid(); a = a.next(), b = b.next()) {
            QCOMPARE(a.text(), b.text());
            // On a mismatch the message names the 0-based line and its text.
            QVERIFY2(a.layout()->formats() == b.layout()->formats(), qPrintable(u"line %1: "_s.arg(a.blockNumber()) + a.text()));
            QCOMPARE(a.userState(), b.userState());
        }
    }

    void findingsUnderlinedWhereTheyAre()
    {
        MainWindowFixture f;
        // Types it's into the keyword box; the test expects the generated text to carry exactly
        // one error and no warning.
        f.type(u"arclistKeywordEdit", u"it's"_s);
        f.click(u"generateArclistButton");
        auto *box = f.widget<QPlainTextEdit>(u"arclistOutput");
        const TemplateHighlighter *highlighter = highlighterOf(box);
        const TemplateHighlighter::Formats formats = TemplateHighlighter::FormatsFor(box->palette());
        QList<Finding> errors;
        for (const Finding &finding : highlighter->findings()) {
            QVERIFY(finding.severity != Severity::Warning);
            if (finding.severity == Severity::Error)
                errors.append(finding);
        }
        QCOMPARE(errors.size(), 1);
        const Finding error = errors.first();
        // Finding lines and columns are 1-based, hence the minus one for both the block number and
        // the position.
        const QTextBlock line = box->document()->findBlockByNumber(error.line - 1);
        const QTextCharFormat at = formatAt(line, error.column - 1);
        QCOMPARE(at.underlineStyle(), QTextCharFormat::WaveUnderline);
        QCOMPARE(at.underlineColor(), formats.errorUnderline);
        // The underlined character keeps a foreground brush, so the underline adds to the colour
        // instead of replacing it.
        QVERIFY(at.foreground().style() != Qt::NoBrush); // the colour stays under the underline
        // The first and last characters of the line have no underline, so only the error's stretch
        // is marked.
        QCOMPARE(formatAt(line, 0).underlineStyle(), QTextCharFormat::NoUnderline);
        QCOMPARE(formatAt(line, int(line.text().size()) - 1).underlineStyle(), QTextCharFormat::NoUnderline);

        // An unclosed block on the second line: its whole header underlined; a warning dotted.
        SetPlainText(*box, u"<p>\r\n{dede:arclist row='5' titlelen='ab'}\r\n[field:title/]"_s);
        const QTextBlock second = box->document()->findBlockByNumber(1);
        QStringList rules;
        for (const Finding &finding : highlighter->findings())
            rules << finding.rule + u'@' + QString::number(finding.line) + u':' + QString::number(finding.column);
        QVERIFY2(rules.contains(u"unclosed-block@2:1"), qPrintable(rules.join(u' ')));
        for (int at2 = 0; at2 < second.text().size(); ++at2)
            QVERIFY(formatAt(second, at2).underlineStyle() == QTextCharFormat::WaveUnderline
                    || formatAt(second, at2).underlineStyle() == QTextCharFormat::DotLine);
        QCOMPARE(formatAt(second, 0).underlineStyle(), QTextCharFormat::WaveUnderline);
        QCOMPARE(formatAt(box->document()->firstBlock(), 0).underlineStyle(), QTextCharFormat::NoUnderline);

        // Closing the block at the end takes the underline off the second line, which the edit
        // did not touch.
        const int checks = highlighter->checkCount();
        QTextCursor cursor(box->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(u"\n{/dede:arclist}"_s);
        // checkCount counts runs of the checker. The insertion adds two lines yet must run it only
        // once.
        QCOMPARE(highlighter->checkCount(), checks + 1); // once for the change, not once per line
        QVERIFY(!rules.isEmpty());
        for (const Finding &finding : highlighter->findings())
            QVERIFY2(finding.rule != u"unclosed-block", qPrintable(finding.message));
        // second still refers to the same block, so its format is read again after an edit
        // elsewhere removed the finding.
        QCOMPARE(formatAt(second, 0).underlineStyle(), QTextCharFormat::NoUnderline);
        QCOMPARE(colourOf(formatAt(second, 0)), colourOf(formats.tag));

        // And opening it again brings the underline back.
        cursor.movePosition(QTextCursor::End);
        // Selects from the end back to the start of the last line and removes the closing tag,
        // leaving the block unclosed again.
        cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        QCOMPARE(formatAt(second, 0).underlineStyle(), QTextCharFormat::WaveUnderline);
    }

    void checkedOncePerChange()
    {
        MainWindowFixture f;
        auto *box = f.widget<QPlainTextEdit>(u"listOutput");
        const TemplateHighlighter *highlighter = highlighterOf(box);
        int checks = highlighter->checkCount();
        // Clicking generate puts the list block into the box, one change and so one check.
        f.click(u"generateListButton"); // the list block, checked once
        QCOMPARE(highlighter->checkCount(), checks + 1);
        checks = highlighter->checkCount();
        // Ctrl+End moves to the text's end. Each of the three typed characters is its own change
        // and runs the checker once, three in all.
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(box, u"abc"_s);
        QCOMPARE(highlighter->checkCount(), checks + 3);
    }

    void copiesAreByteForByte_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("copyButton"); // empty: Ctrl+Shift+C
        QTest::newRow("arclist") << u"arclistOutput"_s << u"copyArclistButton"_s;
        QTest::newRow("list page") << u"listOutput"_s << u"copyListButton"_s;
        QTest::newRow("content page") << u"contentOutput"_s << u"copyContentButton"_s;
        QTest::newRow("slideshow") << u"slideshowOutput"_s << u"copySlideshowButton"_s;
        QTest::newRow("custom fields") << u"addfieldsOutput"_s << QString();
        QTest::newRow("sql page") << u"sqlOutput"_s << QString();
    }

    void copiesAreByteForByte()
    {
        QFETCH(QString, box);
        QFETCH(QString, copyButton);
        MainWindowFixture f;
        const SnippetCatalogue &catalogue = SnippetCatalogue::instance();
        // Tags, fields, HTML, SQL and errors together, with CR LF, Chinese, a non-breaking space
        // and a character beyond the basic plane.
        const QString text = catalogue.text(u"sql/uchome-latest-blogs") + u"\r\n"_s
            + catalogue.text(u"list/pager") + u"\r\n{dede:arclist keyword='it's' row=5}\r\n"_s
            + u"<li>\u00a0[field:title/] 𠮷 标题</li>\r\n{/dede:arclist}\r\n<!-- 注释 -->"_s;
        auto *output = f.widget<QPlainTextEdit>(box);
        // The box's page is shown first so the box can take focus for the key shortcuts below.
        showPageOf(f, output);
        SetPlainText(*output, text);
        // Formats and findings must be present, so the comparisons show that colouring and
        // underlining leave the text itself untouched.
        QVERIFY(!output->document()->firstBlock().layout()->formats().isEmpty());
        // The keyword with a stray quote is one source of findings for this text.
        QVERIFY(!highlighterOf(output)->findings().isEmpty());
        QCOMPARE(PlainText(*output), text);

        f.window().activateWindow();
        output->setFocus();
        QApplication::processEvents();
        // The clipboard first holds a different text, so a copy that does nothing fails the
        // comparison.
        SetClipboardText(u"stale"_s);
        QTest::keyClick(output, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(output, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(ClipboardText(), text);
        // The UTF-8 bytes are compared as well as the string.
        QCOMPARE(ClipboardText().toUtf8(), text.toUtf8());

        SetClipboardText(u"stale"_s);
        // The second copy path is the box's own copy button, or Ctrl+Shift+C where it has none.
        // The text must be unchanged afterwards too.
        if (copyButton.isEmpty())
            QTest::keyClick(output, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        else
            f.click(copyButton);
        QCOMPARE(ClipboardText(), text);
        QCOMPARE(PlainText(*output), text);
    }

    void readableOnLightAndDarkThemes()
    {
        // Checks the application's current palette and the hand-made dark one.
        for (const QPalette &palette : {QApplication::palette(), darkPalette()}) {
            const TemplateHighlighter::Formats formats = TemplateHighlighter::FormatsFor(palette);
            const QColor base = palette.color(QPalette::Base);
            for (const QTextCharFormat *format : {&formats.tag, &formats.field, &formats.attribute, &formats.value,
                                                  &formats.sqlKeyword, &formats.htmlTag, &formats.htmlAttribute,
                                                  &formats.htmlValue}) {
                // Each of the eight text formats needs a ratio of at least 4.5 against the Base
                // colour. The message gives both colour names and the ratio.
                const double ratio = contrast(colourOf(*format), base);
                QVERIFY2(ratio >= 4.5, qPrintable(u"%1 on %2: %3"_s.arg(colourOf(*format).name(), base.name()).arg(ratio)));
            }
            // Comments and the error underline need at least 3.0, the warning underline only 2.0.
            QVERIFY(contrast(colourOf(formats.comment), base) >= 3.0);
            QVERIFY(contrast(formats.errorUnderline, base) >= 3.0);
            QVERIFY(contrast(formats.warningUnderline, base) >= 2.0);
        }

        // A box whose palette turns dark is coloured again in the dark theme's colours.
        MainWindowFixture f;
        f.click(u"generateArclistButton");
        auto *box = f.widget<QPlainTextEdit>(u"arclistOutput");
        const QColor light = colourOf(formatOf(box, 0, u"{dede:"));
        // Changing only the box's palette must make the highlighter recolour with FormatsFor of
        // the new palette. The new colour must also differ from the light one.
        box->setPalette(darkPalette());
        const QColor dark = colourOf(formatOf(box, 0, u"{dede:"));
        QCOMPARE(dark, colourOf(TemplateHighlighter::FormatsFor(box->palette()).tag));
        QVERIFY(dark != light);
    }

    // Where a line's findings are underlined: stretches in order, apart from one another, within
    // the line, the error's where an error and a warning meet.
    void underlinesPlanned_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("findings");
        QTest::addColumn<QString>("underlines");
        // Finding columns are 1-based, while underline indices are 0-based with an exclusive end.
        // W@21 falls on the quote at index 20, and the whole quoted 'ab' is underlined, 20 to 24.
        QTest::newRow("a token") << u"{dede:list titlelen='ab'}"_s << u"W@21"_s << u"W20-24"_s;
        QTest::newRow("a header") << u"<p>{dede:x a='1'}</p>"_s << u"E@4"_s << u"E3-17"_s;
        QTest::newRow("a field header") << u"<a>[field:title /]</a>"_s << u"E@4"_s << u"E3-18"_s;
        QTest::newRow("a header to the line's end") << u"x {dede:x a='1'"_s << u"E@3"_s << u"E2-15"_s;
        // Three errors, one at each nested opening, make a single error from 0 to 25, just past
        // the first closing brace at index 24.
        QTest::newRow("nested tags") << nestedTags(3) << u"E@1 E@9 E@17"_s << u"E0-25"_s;
        QTest::newRow("a warning inside an error") << u"{dede:x {dede:x a=b}}"_s << u"E@1 W@17 E@9"_s << u"E0-20"_s;
        // An error inside a warning splits it into a warning before, the error in the middle and a
        // warning after.
        QTest::newRow("an error inside a warning") << u"{dede:x a=b c}"_s << u"W@1 E@9"_s << u"W0-8 E8-11 W11-14"_s;
        // At a shared start the error wins, whichever of the two findings is listed first.
        QTest::newRow("error and warning at one start") << u"{dede:x}"_s << u"W@1 E@1"_s << u"E0-8"_s;
        QTest::newRow("warning and error at one start") << u"a=b c"_s << u"E@1 W@1"_s << u"E0-3"_s;
        // Columns count characters while indices count UTF-16 units, and each leading character
        // takes two. Column 4, the a, is index 5, so ab is 5 to 7. Column 7, the brace, is index
        // 8, and its header ends at 16.
        QTest::newRow("surrogate pairs") << u"𠮷𠮷 ab {dede:x}"_s << u"W@4 E@7"_s << u"W5-7 E8-16"_s;
        QTest::newRow("a pair inside a header") << u"{dede:x t='𠮷'} 𠮷b"_s << u"W@1 E@17"_s << u"W0-15 E18-19"_s;
        // Findings out of order still come out sorted by position.
        QTest::newRow("out of order") << u"ab cd ef"_s << u"E@5 W@1"_s << u"W0-2 E4-5"_s;
        QTest::newRow("touching tokens") << u"ab/}"_s << u"W@1 W@2"_s << u"W0-2"_s;
        // A column past the line's end is pulled back onto the last character.
        QTest::newRow("past the line's end") << u"ab"_s << u"E@9"_s << u"E1-2"_s;
        // Notes are never underlined, and an empty line gets no underline at all.
        QTest::newRow("notes left out") << u"{dede:x}"_s << u"N@1"_s << QString();
        QTest::newRow("an empty line") << QString() << u"E@1"_s << QString();
        QString manyFindings;
        // Per tag there is an error at its opening and a warning six characters later, 4000
        // findings in all. They collapse into one error up to 16001, past the first closing brace
        // at 8 times 2000.
        for (int tag = 0; tag < 2000; ++tag)
            manyFindings += u"E@%1 W@%2 "_s.arg(tag * 8 + 1).arg(tag * 8 + 7);
        QTest::newRow("2000 nested tags") << nestedTags(2000) << manyFindings << u"E0-16001"_s;
    }

    void underlinesPlanned()
    {
        QFETCH(QString, line);
        QFETCH(QString, findings);
        QFETCH(QString, underlines);
        // PlanUnderlines is static and needs no window. described turns its result into the
        // compact string of the data column.
        const QList<TemplateHighlighter::Underline> planned = TemplateHighlighter::PlanUnderlines(line, findingsFrom(findings));
        QCOMPARE(described(planned), underlines);
        qsizetype end = 0;
        for (const TemplateHighlighter::Underline &underline : planned) {
            // Beyond the exact string, the stretches must be sorted, non-overlapping, non-empty
            // and within the line.
            QVERIFY(underline.start >= end);
            QVERIFY(underline.start < underline.end);
            QVERIFY(underline.end <= line.size());
            end = underline.end;
        }
    }

    // A line of nested tags, a finding at every tag: the tags underlined as one error, up to the
    // first closing brace.
    void nestedTagsUnderlinedOnce()
    {
        MainWindowFixture f;
        auto *box = f.widget<QPlainTextEdit>(u"sqlOutput");
        // 3000 nested tags on one line: 24000 characters of openings followed by 3000 braces.
        const QString line = nestedTags(3000);
        SetPlainText(*box, line);
        const QTextBlock block = box->document()->firstBlock();
        int findings = 0;
        for (const Finding &finding : highlighterOf(box)->findings())
            findings += finding.line == 1 && finding.severity == Severity::Error ? 1 : 0;
        QVERIFY(findings >= 3000);
        const QList<QTextLayout::FormatRange> ranges = block.layout()->formats();
        // All those findings become a single range from 0 that covers the first closing brace,
        // 3000 times 8 plus 1 characters.
        QCOMPARE(ranges.size(), 1);
        QCOMPARE(ranges.first().start, 0);
        QCOMPARE(ranges.first().length, 3000 * 8 + 1);
        QCOMPARE(ranges.first().format.underlineStyle(), QTextCharFormat::WaveUnderline);
    }

    // A line of many thousand characters keeps its shaped text between layouts, so that the
    // cursor's blinking and moving do not shape the whole line again; a short line lets go of it.
    void longLinesKeepTheirShapedText_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("kept");
        // The boundary: a line of exactly 10,000 characters does not keep the cache, one of 10,001
        // does.
        QTest::newRow("short") << 200 << false;
        QTest::newRow("10,000 characters") << 10000 << false;
        QTest::newRow("10,001 characters") << 10001 << true;
        QTest::newRow("a megabyte") << 1024 * 1024 << true;
    }

    void longLinesKeepTheirShapedText()
    {
        QFETCH(int, length);
        QFETCH(bool, kept);
        MainWindowFixture f;
        auto *box = f.widget<QPlainTextEdit>(u"sqlOutput");
        SetPlainText(*box, u"<p>\r\n"_s + u"{dede:x a='1'/}"_s.repeated(length / 15 + 1).left(length) + u"\r\n</p>"_s);
        const QTextBlock line = box->document()->findBlockByNumber(1);
        QCOMPARE(line.text().size(), length);
        QCOMPARE(line.layout()->cacheEnabled(), kept);
        QVERIFY(!box->document()->firstBlock().layout()->cacheEnabled());
    }

    // A large text: the first lines coloured at once, the rest on the next turns of the event
    // loop; an edit while the rest is waiting is coloured too.
    void largeTextColouredInParts()
    {
        MainWindowFixture f;
        auto *box = f.widget<QPlainTextEdit>(u"sqlOutput");
        const TemplateHighlighter *highlighter = highlighterOf(box);
        const QString block = SnippetCatalogue::instance().text(u"sql/uchome-latest-blogs") + u"\r\n"_s;
        QString text;
        // 3000 copies of one SQL snippet make the text large enough to be coloured in parts.
        for (int n = 0; n < 3000; ++n)
            text += block;
        const int checks = highlighter->checkCount();
        SetPlainText(*box, text);
        // Setting the text runs the checker once, and colouring is still in progress right
        // afterwards.
        QCOMPARE(highlighter->checkCount(), checks + 1);
        QVERIFY(highlighter->isColouring());
        QVERIFY(!box->document()->firstBlock().layout()->formats().isEmpty());
        // The last block is the empty line after the final CR LF, so the one before it is the last
        // line with text; it has no formats yet.
        const QTextBlock last = box->document()->lastBlock().previous();
        QVERIFY(last.layout()->formats().isEmpty());
        // The edit arrives while colouring is still pending, so the highlighter must take in a
        // change in lines it has not reached.
        QTextCursor cursor(box->document()->findBlockByNumber(5000));
        cursor.insertText(u"{dede:x"_s); // an unclosed tag in the waiting part
        // QTRY_VERIFY keeps the event loop turning until colouring ends or the wait times out.
        QTRY_VERIFY(!highlighter->isColouring());
        // Afterwards every non-empty line has formats, including the lines after the edit.
        for (QTextBlock line = box->document()->firstBlock(); line.isValid(); line = line.next()) {
            if (!line.text().isEmpty())
                QVERIFY2(!line.layout()->formats().isEmpty(), qPrintable(QString::number(line.blockNumber())));
        }
        const QTextBlock edited = box->document()->findBlockByNumber(5000);
        QCOMPARE(formatAt(edited, 0).underlineStyle(), QTextCharFormat::WaveUnderline);
        // The edit added exactly the seven characters of {dede:x, and nothing else in the text
        // changed.
        QCOMPARE(PlainText(*box).size(), text.size() + 7);
    }
};

QTEST_MAIN(HighlightingTest)
#include "tst_highlighting.moc"
