// The checker's mechanical fixes, made by ApplyFixes in one pass: each case a template, the text
// after the pass, how many findings it fixed, and the rules that checking the new text still
// reports. Then the passes FixTemplate makes under a site's settings, and where edits lie.
#include "core/CheckSettings.h"
#include "core/TemplateChecker.h"
#include "core/TemplateFixes.h"
#include "core/TemplateTokens.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Collects the rule of every finding a fresh CheckTemplate run reports, in the order it reports
// them. checkerFixes compares this list to a row's "left" column, so both the order and any
// repeats count.
QStringList rulesIn(const QString &text)
{
    QStringList rules;
    for (const Finding &finding : CheckTemplate(text))
        rules.append(finding.rule);
    return rules;
}

// A text's tags as tools/dedecms_reading.php prints DedeCMS's reading, from the tokenizer's: each
// {dede:} tag as name(attribute=value, ...), a block's [field:] tags after it in { }, and a
// [field:] block's inner text in [ ]. Names and attribute names in lower case, values without
// their quotes, trimmed, whitespace runs one space; the last of a name's values in the first's place.
QString tokenizerReading(const QString &text)
{
    // One tag as the tokens have given it so far. Attributes keep the order of first appearance.
    // Fields gathers the shown [field:] tags of a block. BodyStart is the offset just past a
    // header that opens a body, or -1 when there is none.
    struct Tag {
        QString name;
        QList<std::pair<QString, QString>> attributes;
        QString inner;
        QStringList fields;
        bool hasFields = false;
        // FieldBlock tests this for -1 to tell whether a [field:] header is still waiting for an
        // end tag of its own.
        qsizetype bodyStart = -1;
    };
    // simplified() trims the ends and folds each whitespace run to one space, so " a \t b "
    // becomes "a b".
    const auto collapsedTrimmed = [](QStringView part) { return part.toString().simplified(); };
    // Holds one entry per top-level tag or closed top-level block; they are joined with single
    // spaces at the end.
    QStringList out;
    QList<Tag> open; // the {dede:} block being read, and a [field:] block inside it
    // The header currently being read. Each TagOpen resets it, so attributes never carry over from
    // one tag to the next.
    Tag header;
    Tag fieldBlock; // the [field:] header without "/" last read, while its end tag may follow
    // Keeps the last attribute name read, so the Value token that follows it is stored under that
    // name.
    QString attribute;
    // Shows a tag as name(a=1, b=2). A tag with no attributes shows as "name()", as in "title()".
    const auto shown = [](const Tag &tag) {
        QStringList parts;
        for (const auto &[name, value] : tag.attributes)
            parts.append(name + u'=' + value);
        return tag.name + u'(' + parts.join(u", "_s) + u')';
    };
    // A repeated name overwrites the value at its first position and adds no new entry. So "row=5
    // row=10" shows as row=10, and "row='1' ROW='3'" shows once, because names are lower-cased
    // first.
    const auto setAttribute = [](Tag &tag, const QString &name, const QString &value) {
        for (auto &[known, old] : tag.attributes) {
            if (known == name) {
                old = value;
                return;
            }
        }
        tag.attributes.append({name, value});
    };
    // Walks the tokens in text order. The only state is the open stack, the header, fieldBlock and
    // the last attribute name, so each reading depends on token order alone.
    for (const TemplateToken &token : TokenizeTemplate(text)) {
        // Token spans are offsets into text. The view copies nothing until a part is turned into a
        // QString.
        const QStringView piece = QStringView(text).sliced(token.start, token.length);
        switch (token.kind) {
        case TokenKind::TagOpen:
            header = Tag();
            break;
        case TokenKind::TagName: {
            // A dotted name is split at its first dot: "field.title" becomes name "field" with
            // name=title. A name with nothing after the dot, such as "field.", gets no name
            // attribute.
            const qsizetype dot = piece.indexOf(u'.');
            header.name = piece.first(dot < 0 ? piece.size() : dot).toString().toLower();
            if (dot >= 0 && dot + 1 < piece.size())
                header.attributes.append({u"name"_s, piece.sliced(dot + 1).toString()});
            break;
        }
        case TokenKind::AttributeName:
            attribute = collapsedTrimmed(piece).toLower();
            break;
        // A quoted value drops its opening quote. It also drops the closing quote, unless the
        // token is marked Unterminated. For "'abc'" (5 characters) this takes sliced(1, 3); for an
        // unterminated "'abc" (4 characters) it takes sliced(1, 3) too. Both give "abc".
        case TokenKind::Value:
            setAttribute(header, attribute,
                         collapsedTrimmed(token.quote ? piece.sliced(1, piece.size() - (token.has(Unterminated) ? 1 : 2)) : piece));
            break;
        case TokenKind::TagClose:
            // A header that opens a body records where the body starts and is pushed on the open
            // stack. Its entry is written only when its end tag pops it.
            if (token.has(OpensBody)) {
                header.bodyStart = token.end();
                open.append(header);
            } else if (token.space == TagSpace::Field && !open.isEmpty()) {
                // A [field:] block's end tag is no body's end to the tokenizer: it follows as an
                // end tag of its own.
                open.last().fields.append(shown(header));
                // A [field:] tag without its own slash may be followed by an end tag such as
                // [/field:array]. Keeping the header and its body start lets that end tag attach
                // the inner text.
                if (!token.has(SelfClosing)) {
                    header.bodyStart = token.end();
                    fieldBlock = header;
                }
            } else {
                // A tag with no body, and not inside a block, is shown at once as a top-level
                // entry.
                out.append(shown(header));
            }
            break;
        case TokenKind::EndTag:
            // A [field:] end tag adds the text between its header and itself, in brackets, to the
            // last field shown. For example, "[field:array runphp='yes']@me = 1;[/field:array]"
            // reads as "array(runphp=yes)[@me = 1;]".
            if (token.space == TagSpace::Field && fieldBlock.bodyStart >= 0 && !open.isEmpty()) {
                open.last().fields.last() += u'[' + text.mid(fieldBlock.bodyStart, token.start - fieldBlock.bodyStart) + u']';
                // Clearing fieldBlock sets bodyStart back to -1, so a later end tag cannot attach
                // text to the same field again.
                fieldBlock = Tag();
            }
            // The inner text runs from the body start to the start of the end tag, so the end tag
            // itself is never included.
            if (token.has(ClosesBody) && !open.isEmpty()) {
                Tag closed = open.takeLast();
                const QString inner = text.mid(closed.bodyStart, token.start - closed.bodyStart);
                // A body that closes while another block is still open is shown as one of that
                // block's fields, with its inner text in brackets only when the text is not empty.
                if (token.space == TagSpace::Field && !open.isEmpty()) {
                    open.last().fields.append(shown(closed) + (inner.isEmpty() ? QString() : u'[' + inner + u']'));
                } else {
                    QString line = shown(closed);
                    // Braces appear only when the body holds "[field:" text. "{dede:list
                    // row='10'}{/dede:list}" reads as "list(row=10)", while a body with
                    // [field:title/] reads as "list(row=10){title()}".
                    if (inner.contains(u"[field:"_s))
                        line += u'{' + closed.fields.join(u' ') + u'}';
                    out.append(line);
                }
            }
            break;
        // Plain text, equals signs and Cut tokens add nothing to a reading.
        case TokenKind::Text:
        case TokenKind::Equals:
        case TokenKind::Cut:
            break;
        }
    }
    // Joined with single spaces, to match strings such as "field(name=title) field(name=body)".
    return out.join(u' ');
}

// A finding made by hand, with only its fix.
Finding fixing(const QList<TextEdit> &edits)
{
    // The rule name only labels the finding. Offset, line and other members keep their defaults,
    // since ApplyFixes is given edits alone here.
    Finding finding;
    finding.rule = u"made-by-hand"_s;
    finding.fix = edits;
    return finding;
}

// Default settings except for the rule table, which lets a row switch a rule off or change its
// severity.
CheckSettings withRules(const QHash<QString, RuleLevel> &rules)
{
    CheckSettings settings;
    settings.rules = rules;
    return settings;
}

} // namespace

// Needed so CheckSettings can be a test column in addColumn and be read back with QFETCH.
Q_DECLARE_METATYPE(CheckSettings)

class TemplateFixesTest : public QObject {
    Q_OBJECT

private slots:
    // Columns: the template, the text after one ApplyFixes pass, the number of findings that pass
    // fixed, and the rules a fresh check of the new text still reports.
    void checkerFixes_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("fixed");
        QTest::addColumn<QStringList>("left");

        QTest::newRow("dotted global with $")
            << u"<title>{dede:global.$cfg_webname/}</title>"_s << u"<title>{dede:global.cfg_webname/}</title>"_s << 1
            << QStringList();
        QTest::newRow("global name with $") << u"{dede:global name='$cfg_webname'/}"_s
                                            << u"{dede:global name='cfg_webname'/}"_s << 1 << QStringList();
        QTest::newRow("inner global with two $")
            << u"{dede:sql sql='x'}[field:global.$cfg_$cmspath/]{/dede:sql}"_s
            << u"{dede:sql sql='x'}[field:global.cfg_cmspath/]{/dede:sql}"_s << 1 << QStringList();

        QTest::newRow("single tag without its slash, CR LF kept")
            << u"{dede:field.description}\r\n<p>更多内容</p>\r\n{dede:field.title/}"_s
            << u"{dede:field.description/}\r\n<p>更多内容</p>\r\n{dede:field.title/}"_s << 1 << QStringList();
        QTest::newRow("flink with attributes") << u"<div>{dede:flink row='24'}</div>"_s
                                               << u"<div>{dede:flink row='24'/}</div>"_s << 1 << QStringList();
        QTest::newRow("a space after the name") << u"{dede:field.title }"_s << u"{dede:field.title /}"_s << 1
                                                << QStringList();
        QTest::newRow("a space between slash and brace") << u"<p>{dede:field.title / }</p>"_s
                                                         << u"<p>{dede:field.title /}</p>"_s << 1 << QStringList();
        // A line break between the slash and the brace gets no fix, so the text stays as it is and
        // two rules are still reported.
        QTest::newRow("a line break between slash and brace")
            << u"{dede:field.title /\n}"_s << u"{dede:field.title /\n}"_s << 0
            << QStringList{u"missing-slash"_s, u"unknown-attribute"_s};
        // The slash is read as part of the bare value "a/", so it stays, a new "/" is inserted
        // before the brace, and bad-value is still reported.
        QTest::newRow("a bare value ending in a slash keeps it")
            << u"{dede:flink type=a/ }"_s << u"{dede:flink type=a/ /}"_s << 1 << QStringList{u"bad-value"_s};

        QTest::newRow("quote never closed") << u"{dede:field name='typeurl/}"_s << u"{dede:field name='typeurl'/}"_s
                                            << 1 << QStringList();
        QTest::newRow("quote never closed, blanks after the value")
            << u"{dede:list}[field:title function=\"cn_substr(@me, 20) \t/]{/dede:list}"_s
            << u"{dede:list}[field:title function=\"cn_substr(@me, 20)\" \t/]{/dede:list}"_s << 1 << QStringList();
        // The apparent closing place would swallow "row=5", so no quote is inserted and
        // unclosed-quote is still reported.
        QTest::newRow("quote never closed, another attribute in the value")
            << u"{dede:arclist titlelen='30 row=5}x{/dede:arclist}"_s
            << u"{dede:arclist titlelen='30 row=5}x{/dede:arclist}"_s << 0 << QStringList{u"unclosed-quote"_s};
        QTest::newRow("quote never closed, a backslash last") << u"{dede:field name='a\\/}"_s
                                                              << u"{dede:field name='a\\/}"_s << 0
                                                              << QStringList{u"unclosed-quote"_s};

        QTest::newRow("attribute written twice") << u"{dede:arclist row=5 row=10}x{/dede:arclist}"_s
                                                 << u"{dede:arclist row=10}x{/dede:arclist}"_s << 1 << QStringList();
        // Three writings of one name make two fixes. The last writing, ROW='3', is the one kept.
        QTest::newRow("attribute written three times, no space between quoted values")
            << u"{dede:arclist row='1'row='2' ROW='3'}x{/dede:arclist}"_s
            << u"{dede:arclist ROW='3'}x{/dede:arclist}"_s << 2 << QStringList();
        // The removal takes the blank before row=5, so titlelen=30 ends right at the CR LF and the
        // indented line is kept.
        QTest::newRow("duplicate at the end of a line")
            << u"{dede:arclist titlelen=30 row=5\r\n  row=10}x{/dede:arclist}"_s
            << u"{dede:arclist titlelen=30\r\n  row=10}x{/dede:arclist}"_s << 1 << QStringList{u"byte-length"_s};
        // Removing a duplicate whose earlier value spans a line break is not done;
        // duplicate-attribute stays.
        QTest::newRow("duplicate written over two lines")
            << u"{dede:arclist keyword='a\r\nb' keyword='c'}x{/dede:arclist}"_s
            << u"{dede:arclist keyword='a\r\nb' keyword='c'}x{/dede:arclist}"_s << 0
            << QStringList{u"duplicate-attribute"_s};
        QTest::newRow("duplicate in a field")
            << u"{dede:list}[field:title function='a(@me)' function='b(@me)'/]{/dede:list}"_s
            << u"{dede:list}[field:title function='b(@me)'/]{/dede:list}"_s << 1 << QStringList{u"unknown-function"_s};

        // One pass fixes findings in separate tags together, so the count adds up to 3.
        QTest::newRow("fixes in several tags")
            << u"{dede:global.$a/}\n{dede:field.title}\n{dede:arclist row=1 row=2}x{/dede:arclist}"_s
            << u"{dede:global.a/}\n{dede:field.title/}\n{dede:arclist row=2}x{/dede:arclist}"_s << 3 << QStringList();
        // Both fixes insert before the "}": the quote waits for the next pass.
        QTest::newRow("two fixes at one place") << u"{dede:field name='typeurl}"_s
                                                << u"{dede:field name='typeurl/}"_s << 1
                                                << QStringList{u"unclosed-quote"_s};
        // The full-width quotes and the full-width equals sign are two findings, and both are
        // fixed in the same pass.
        QTest::newRow("full-width quotes and equals sign")
            << u"{dede:arclist row=‘5’ titlelen＝'30'}x{/dede:arclist}"_s
            << u"{dede:arclist row='5' titlelen='30'}x{/dede:arclist}"_s << 2 << QStringList{u"byte-length"_s};
        // Another name for a name is a suggestion, never made by a fix.
        QTest::newRow("misspelt attribute is not renamed") << u"{dede:list titlelenght='30'}x{/dede:list}"_s
                                                           << u"{dede:list titlelenght='30'}x{/dede:list}"_s << 0
                                                           << QStringList{u"unknown-attribute"_s};
        QTest::newRow("misspelt block is not renamed") << u"{dede:arclsit row='5'}x{/dede:arclsit}"_s
                                                       << u"{dede:arclsit row='5'}x{/dede:arclsit}"_s << 0
                                                       << QStringList{u"unknown-tag"_s};
        QTest::newRow("a site's own tag is not renamed") << u"{dede:types row='3'}[field:typename/]{/dede:types}"_s
                                                         << u"{dede:types row='3'}[field:typename/]{/dede:types}"_s << 0
                                                         << QStringList{u"unknown-tag"_s};
        QTest::newRow("a model's field is not renamed") << u"{dede:arclist}[field:prices/]{/dede:arclist}"_s
                                                        << u"{dede:arclist}[field:prices/]{/dede:arclist}"_s << 0
                                                        << QStringList{u"unknown-field"_s};
        // The row shows that fields named by addfields raise no finding, even when written
        // "Colour" against "colour", and that nothing is edited.
        QTest::newRow("fields the block's addfields names")
            << u"{dede:arclist addfields='prices, colour' channelid='17'}[field:prices/][field:Colour/]{/dede:arclist}"_s
            << u"{dede:arclist addfields='prices, colour' channelid='17'}[field:prices/][field:Colour/]{/dede:arclist}"_s
            << 0 << QStringList();
        QTest::newRow("field without its slash") << u"{dede:arclist}<a href='[field:arcurl]'>[field:title/]</a>{/dede:arclist}"_s
                                                 << u"{dede:arclist}<a href='[field:arcurl/]'>[field:title/]</a>{/dede:arclist}"_s
                                                 << 1 << QStringList();
        // A {dede:global} tag inside a block body is rewritten into the [field:global] form, which
        // counts as one fix.
        QTest::newRow("global in a row template")
            << u"{dede:arclist}[field:title/]{dede:global.cfg_webname/}{/dede:arclist}"_s
            << u"{dede:arclist}[field:title/][field:global.cfg_webname/]{/dede:arclist}"_s << 1 << QStringList();
        QTest::newRow("field in a row template") << u"{dede:channel}<a>{dede:field.typename/}</a>{/dede:channel}"_s
                                                 << u"{dede:channel}<a>[field:typename/]</a>{/dede:channel}"_s << 1
                                                 << QStringList();
        QTest::newRow("space after the brace") << u"<p>{ dede:global.cfg_webname/}</p>"_s
                                               << u"<p>{dede:global.cfg_webname/}</p>"_s << 1 << QStringList();
        QTest::newRow("upper-case opening") << u"<p>{DEDE:global.cfg_webname/}</p>"_s
                                            << u"<p>{dede:global.cfg_webname/}</p>"_s << 1 << QStringList();
        QTest::newRow("end tag in another case") << u"{dede:arclist row='1'}A{/dede:ArcList}"_s
                                                 << u"{dede:arclist row='1'}A{/dede:arclist}"_s << 1 << QStringList();
        // unknown-attribute has no mechanical fix, so the text and the count stay unchanged while
        // the finding remains.
        QTest::newRow("nothing to fix") << u"{dede:list row='10'}{/dede:list}"_s << u"{dede:list row='10'}{/dede:list}"_s
                                        << 0 << QStringList{u"unknown-attribute"_s};
    }

    // Rows measured with DedeCMS's parser (tools/dedecms_reading.php): a template, how DedeCMS
    // reads it, the text the fixes make (FixTemplate) and how DedeCMS reads that. The reading of
    // the fixed text is the tokenizer's too. A text the fixes leave as it is has no fix that gives
    // what was meant.
    void fixesAsDedecmsReadsThem_data()
    {
        // The two reading columns use tokenizerReading's format. An empty QString means DedeCMS
        // gave no reading at all.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("dedecmsBefore");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("dedecmsAfter");
        // runphp: the code is the block's inner text; without the end tag it swallows a field.
        QTest::newRow("runphp field before another field")
            << u"{dede:arclist row='3'}[field:array runphp='yes']@me = 1;[field:title/]{/dede:arclist}"_s
            << u"arclist(row=3){array(runphp=yes)[@me = 1;[field:title]}"_s
            << u"{dede:arclist row='3'}[field:array runphp='yes']@me = 1;[/field:array][field:title/]{/dede:arclist}"_s
            << u"arclist(row=3){array(runphp=yes)[@me = 1;] title()}"_s;
        QTest::newRow("runphp field at the end of the body")
            << u"{dede:list pagesize='10'}[field:id runphp='yes']@me = @me + 1; {/dede:list}"_s
            << u"list(pagesize=10){stops}"_s
            << u"{dede:list pagesize='10'}[field:id runphp='yes']@me = @me + 1;[/field:id] {/dede:list}"_s
            << u"list(pagesize=10){id(runphp=yes)[@me = @me + 1;]}"_s;
        // Markup after the code: where the code ends is not known.
        QTest::newRow("runphp field before markup")
            << u"{dede:arclist row='3'}[field:array runphp='yes']@me = 1;<br>[field:title/]{/dede:arclist}"_s
            << u"arclist(row=3){array(runphp=yes)[@me = 1;<br>[field:title]}"_s
            << u"{dede:arclist row='3'}[field:array runphp='yes']@me = 1;<br>[field:title/]{/dede:arclist}"_s
            << u"arclist(row=3){array(runphp=yes)[@me = 1;<br>[field:title]}"_s;
        // Before the fix, "arcurl/" is read as a name and runs over the next field. After the fix,
        // both fields read cleanly.
        QTest::newRow("a space after a field's slash")
            << u"{dede:arclist row='3'}<a href='[field:arcurl/ ]'>x</a>[field:title/]{/dede:arclist}"_s
            << u"arclist(row=3){arcurl/()['>x</a>[field:title]}"_s
            << u"{dede:arclist row='3'}<a href='[field:arcurl/]'>x</a>[field:title/]{/dede:arclist}"_s
            << u"arclist(row=3){arcurl() title()}"_s;
        QTest::newRow("a space after a tag's slash")
            << u"{dede:field.title/ }<p>a</p>{dede:field.body/}"_s << u"field(name=title/)"_s
            << u"{dede:field.title/}<p>a</p>{dede:field.body/}"_s << u"field(name=title) field(name=body)"_s;
        // Full-width quotes: DedeCMS keeps them in the value.
        QTest::newRow("full-width quote inside the quotes")
            << u"{dede:arclist row='5' orderby='pubdate’'}[field:title/]{/dede:arclist}"_s
            << u"arclist(row=5, orderby=pubdate’){title()}"_s
            << u"{dede:arclist row='5' orderby='pubdate'}[field:title/]{/dede:arclist}"_s
            << u"arclist(row=5, orderby=pubdate){title()}"_s;
        QTest::newRow("full-width quote closing a bare value")
            << u"{dede:arclist orderby=pubdate’ row='5'}[field:title/]{/dede:arclist}"_s
            << u"arclist(orderby=pubdate’, row=5){title()}"_s
            << u"{dede:arclist orderby='pubdate' row='5'}[field:title/]{/dede:arclist}"_s
            << u"arclist(orderby=pubdate, row=5){title()}"_s;
        QTest::newRow("full-width and ASCII quotes closing a value")
            << u"{dede:arclist orderby=‘pubdate’' row='5'}[field:title/]{/dede:arclist}"_s
            << u"arclist(orderby=‘pubdate’', row=5){title()}"_s
            << u"{dede:arclist orderby='pubdate' row='5'}[field:title/]{/dede:arclist}"_s
            << u"arclist(orderby=pubdate, row=5){title()}"_s;
        QTest::newRow("full-width equals sign before another attribute")
            << u"{dede:arclist titlelen＝'30' row='5'}[field:title/]{/dede:arclist}"_s
            << u"arclist(titlelen＝'30' row=5){title()}"_s
            << u"{dede:arclist titlelen='30' row='5'}[field:title/]{/dede:arclist}"_s
            << u"arclist(titlelen=30, row=5){title()}"_s;
        QTest::newRow("full-width quotes and equals sign")
            << u"{dede:arclist row=‘5’ titlelen＝'30'}x[field:title/]{/dede:arclist}"_s
            << u"arclist(row=‘5’, titlelen＝'30'=){title()}"_s
            << u"{dede:arclist row='5' titlelen='30'}x[field:title/]{/dede:arclist}"_s
            << u"arclist(row=5, titlelen=30){title()}"_s;
        QTest::newRow("full-width quote inside a number")
            << u"{dede:arclist row='5’'}[field:title/]{/dede:arclist}"_s << u"arclist(row=5’){title()}"_s
            << u"{dede:arclist row='5'}[field:title/]{/dede:arclist}"_s << u"arclist(row=5){title()}"_s;
        // A quote cut short: which quote was meant is not known.
        QTest::newRow("full-width quote before the next attribute")
            << u"{dede:arclist orderby='pubdate’ row='5'}[field:title/]{/dede:arclist}"_s
            << u"arclist(orderby=pubdate’ row=, 5'=){title()}"_s
            << u"{dede:arclist orderby='pubdate’ row='5'}[field:title/]{/dede:arclist}"_s
            << u"arclist(orderby=pubdate’ row=, 5'=){title()}"_s;
        // An unclosed block stops DedeCMS's parse: a fix that opens one is not made.
        QTest::newRow("spaced opening of a block without its end")
            << u"{ dede:arclist row='5'}<li>[field:title/]</li>"_s << QString()
            << u"{ dede:arclist row='5'}<li>[field:title/]</li>"_s << QString();
        QTest::newRow("a model's fields in addfields")
            << u"{dede:arclist addfields='prices,colour' channelid='17'}[field:prices/][field:colour/]{/dede:arclist}"_s
            << u"arclist(addfields=prices,colour, channelid=17){prices() colour()}"_s
            << u"{dede:arclist addfields='prices,colour' channelid='17'}[field:prices/][field:colour/]{/dede:arclist}"_s
            << u"arclist(addfields=prices,colour, channelid=17){prices() colour()}"_s;
    }

    // Runs every pass with default settings on an "index.htm" path.
    void fixesAsDedecmsReadsThem()
    {
        QFETCH(QString, before);
        QFETCH(QString, dedecmsBefore);
        QFETCH(QString, after);
        QFETCH(QString, dedecmsAfter);
        // When fixes changed the text, the tokenizer's reading of the result must equal DedeCMS's.
        // When nothing changed, the row must record that DedeCMS reads before and after alike.
        QCOMPARE(FixTemplate(before, HeaderBytes::Utf8, u"index.htm", CheckSettings()).text, after);
        // A text left broken is not read by the tokenizer as DedeCMS reads it: the checker says so.
        if (after != before)
            QCOMPARE(tokenizerReading(after), dedecmsAfter);
        else
            QCOMPARE(dedecmsAfter, dedecmsBefore);
    }

    // One ApplyFixes pass over the findings of one check. Rows whose fixes need a second pass show
    // the partial text.
    void checkerFixes()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, fixed);
        QFETCH(QStringList, left);
        // The findings come from the unfixed text, so their offsets refer to "before", and
        // ApplyFixes applies them to that same text.
        const FixedText result = ApplyFixes(before, CheckTemplate(before));
        QCOMPARE(result.text, after);
        QCOMPARE(result.fixed, fixed);
        QCOMPARE(rulesIn(result.text), left);
    }

    // Findings a rule might hand over: the edits of one finding all made or none.
    void handMadeFixes_data()
    {
        // Each TextEdit is {start, length, replacement} on "abcde". For example, dropB {1, 1, ""}
        // removes "b", and insertAtEnd {5, 0, "!"} appends after the last character.
        QTest::addColumn<QList<Finding>>("findings");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("fixed");
        const TextEdit dropB{1, 1, QString()};
        const TextEdit bToX{1, 1, u"x"_s};
        const TextEdit dropCd{2, 2, QString()};
        const TextEdit insertAtB{1, 0, u"+"_s};
        const TextEdit insertAtC{2, 0, u"+"_s};
        const TextEdit insertAtEnd{5, 0, u"!"_s};
        // The edits within one finding may be given in any order: removing "b" and appending "!"
        // yields "acde!".
        QTest::newRow("edits of one finding out of order")
            << QList<Finding>{fixing({insertAtEnd, dropB})} << u"acde!"_s << 1;
        // {0, 2, "x"} covers "ab" and clashes with bToX at 1. The later finding is made, giving
        // "axcde!", and the count is 1.
        QTest::newRow("overlapping findings: the one further on is made")
            << QList<Finding>{fixing({TextEdit{0, 2, u"x"_s}}), fixing({insertAtEnd, bToX})} << u"axcde!"_s << 1;
        // Both findings start at 1. Only the insertion listed first is made, so "b" stays:
        // "a+bcde".
        QTest::newRow("two changes starting at one place: the first found is made")
            << QList<Finding>{fixing({insertAtB}), fixing({dropB})} << u"a+bcde"_s << 1;
        // dropB covers [1, 2) and insertAtC sits at 2, where the removal ends. They do not clash,
        // so both are made: "a+cde", count 2.
        QTest::newRow("an insertion where a change ends is made")
            << QList<Finding>{fixing({dropB}), fixing({insertAtC})} << u"a+cde"_s << 2;
        // The insertion at 3 falls inside dropCd's [2, 4). The outcome is "abc+de" with a count of
        // 1: the insertion is made, and "cd" is still there.
        QTest::newRow("an insertion inside a change waits")
            << QList<Finding>{fixing({TextEdit{3, 0, u"+"_s}}), fixing({dropCd})} << u"abc+de"_s << 1;
        // The two edits of one finding overlap at 3, so none of that finding is made, the text is
        // unchanged, and the count is 0.
        QTest::newRow("a finding's own edits overlapping") << QList<Finding>{fixing({dropCd, TextEdit{3, 1, u"y"_s}})}
                                                           << u"abcde"_s << 0;
        // {4, 2} reaches past the end of the 5-character text, so that finding is skipped while
        // dropB is still made.
        QTest::newRow("an edit past the end") << QList<Finding>{fixing({TextEdit{4, 2, QString()}}), fixing({dropB})}
                                              << u"acde"_s << 1;
        QTest::newRow("a negative start") << QList<Finding>{fixing({TextEdit{-1, 1, QString()}})} << u"abcde"_s << 0;
        // A Finding with no edits counts as not fixed.
        QTest::newRow("no fix") << QList<Finding>{Finding{}} << u"abcde"_s << 0;
    }

    void handMadeFixes()
    {
        QFETCH(QList<Finding>, findings);
        QFETCH(QString, after);
        QFETCH(int, fixed);
        const FixedText result = ApplyFixes(u"abcde", findings);
        QCOMPARE(result.text, after);
        QCOMPARE(result.fixed, fixed);
    }

    // FixTemplate may make several passes. The count is the total across all passes, and settings
    // and the file path decide which fixes are allowed.
    void passesUnderSettings_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("path");
        QTest::addColumn<CheckSettings>("settings");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("fixed");
        // Two fixable findings on separate lines: the global-dollar finding and the missing slash.
        const QString both = u"{dede:global.$cfg_webname/}\r\n{dede:field.description}\r\n"_s;
        QTest::newRow("every fix") << both << u"index.htm"_s << CheckSettings() << u"{dede:global.cfg_webname/}\r\n{dede:field.description/}\r\n"_s
                                   << 2;
        QTest::newRow("a rule switched off is not fixed")
            << both << u"index.htm"_s << withRules({{u"global-dollar"_s, RuleLevel{.off = true}}})
            << u"{dede:global.$cfg_webname/}\r\n{dede:field.description/}\r\n"_s << 1;
        // Lowering a rule to a note leaves its fix active; only switching the rule off removes it.
        QTest::newRow("a rule made a note is fixed")
            << both << u"index.htm"_s << withRules({{u"missing-slash"_s, RuleLevel{.off = false, .severity = Severity::Note}}})
            << u"{dede:global.cfg_webname/}\r\n{dede:field.description/}\r\n"_s << 2;
        // The comment switches off missing-slash only for the line below it, so the dollar fix is
        // still made.
        QTest::newRow("a rule switched off by a comment is not fixed")
            << u"{dede:global.$cfg_webname/}\r\n<!-- vellumark-disable-next-line missing-slash -->\r\n"
               u"{dede:field.description}\r\n"_s
            << u"index.htm"_s << CheckSettings()
            << u"{dede:global.cfg_webname/}\r\n<!-- vellumark-disable-next-line missing-slash -->\r\n"
               u"{dede:field.description}\r\n"_s
            << 1;
        // Checking the fixed text again lets the second pass close the quote. The same template
        // reaches only a count of 1 in checkerFixes.
        QTest::newRow("a fix that waits for a second pass") << u"{dede:field name='typeurl}"_s << u"index.htm"_s << CheckSettings()
                                                            << u"{dede:field name='typeurl'/}"_s << 2;
        // The missing slash and the two extra row writings give three fixes; row=3 is kept.
        QTest::newRow("three duplicates and a slash")
            << u"{dede:field.title}{dede:arclist row=1 row=2 row=3}x{/dede:arclist}"_s << u"index.htm"_s << CheckSettings()
            << u"{dede:field.title/}{dede:arclist row=3}x{/dede:arclist}"_s << 3;
        // A fix that would leave an error the text lacked is not made; the others are.
        QTest::newRow("an opening that would leave a block unclosed")
            << u"{ dede:arclist row='5'}<li>[field:title/]</li>\n{ dede:global.cfg_webname/}\n{dede:field.title}"_s
            << u"index.htm"_s << CheckSettings()
            << u"{ dede:arclist row='5'}<li>[field:title/]</li>\n{dede:global.cfg_webname/}\n{dede:field.title/}"_s << 2;
        // A fix that would have another tag read otherwise is not made: here the name of the tag
        // the lower-case opening makes runs on over the next one.
        QTest::newRow("an opening whose name would swallow the next tag")
            << u"<title>{dEde:g{dede:channelartlist/}</title>{dede:field.title}"_s << u"index.htm"_s << CheckSettings()
            << u"<title>{dEde:g{dede:channelartlist/}</title>{dede:field.title/}"_s << 1;
        // For this path FixTemplate makes no fix, so the text is unchanged and the count is 0.
        QTest::newRow("a file of the other template engine is not fixed")
            << both << u"site/templets/plus/search.htm"_s << CheckSettings() << both << 0;
    }

    void passesUnderSettings()
    {
        QFETCH(QString, before);
        QFETCH(QString, path);
        QFETCH(CheckSettings, settings);
        QFETCH(QString, after);
        QFETCH(int, fixed);
        const FixedText result = FixTemplate(before, HeaderBytes::Utf8, path, settings);
        QCOMPARE(result.text, after);
        QCOMPARE(result.fixed, fixed);
    }

    // Places counted from a finding at the "x" (line 2, column 3), before it and after it.
    void places_data()
    {
        QTest::addColumn<qsizetype>("offset");
        QTest::addColumn<QString>("place");
        QTest::newRow("the finding's own") << qsizetype(7) << u"2:3"_s;
        QTest::newRow("after a lone CR") << qsizetype(9) << u"3:1"_s;
        QTest::newRow("after an LF") << qsizetype(11) << u"4:1"_s;
        // The end of the text, offset 12, is just past y, giving 4:2.
        QTest::newRow("the end") << qsizetype(12) << u"4:2"_s;
        QTest::newRow("its line's start") << qsizetype(4) << u"2:1"_s;
        // Offset 5 is the emoji. The 2:2 here and x at column 3 show that a column counts the
        // surrogate pair as one character.
        QTest::newRow("a surrogate pair") << qsizetype(5) << u"2:2"_s;
        QTest::newRow("the text's start") << qsizetype(0) << u"1:1"_s;
        QTest::newRow("a CR LF") << qsizetype(2) << u"1:3"_s;
    }

    void places()
    {
        QFETCH(qsizetype, offset);
        QFETCH(QString, place);
        const QString text = u"ab\r\n中😀x\rq\ny"_s;
        Finding finding;
        finding.offset = 7;
        finding.line = 2;
        finding.column = 3;
        // PlaceOf counts from the finding's known offset, line and column, both toward earlier
        // offsets and toward later ones.
        const TextPlace found = PlaceOf(text, finding, offset);
        QCOMPARE(u"%1:%2"_s.arg(found.line).arg(found.column), place);
    }
};

// Builds a main without a QApplication, since the tests handle only strings.
QTEST_APPLESS_MAIN(TemplateFixesTest)
#include "tst_templatefixes.moc"
