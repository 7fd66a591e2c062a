// The template tokenizer: a text and the tokens it gives, written compactly, one per word:
//   T text   H tag open   N name   A attribute name   = equals   V value (… when unterminated)
//   E close (+ opens a body, ! dropped)   C end tag closing a body   S end tag closing nothing
//   X cut, with its reason: empty, long-name, unclosed, another, too-long
// The texts are DedeCMS's parser's measured cases where the checker and the colours used to read
// them differently, and the rules' edges.

#include "core/TemplateTokens.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Gives the word the file's legend uses after X for each reason.
QString reasonName(CutReason reason)
{
    switch (reason) {
    case CutReason::None:
        return u"none"_s;
    case CutReason::EmptyName:
        return u"empty"_s;
    case CutReason::NameTooLong:
        return u"long-name"_s;
    case CutReason::NotClosed:
        return u"unclosed"_s;
    case CutReason::OpensAnother:
        return u"another"_s;
    case CutReason::TooLong:
        return u"too-long"_s;
    }
    // Reached only with a value outside the enum.
    return {};
}

// Turns tokens into the legend's compact words, taking each token's text from the source by start
// and length, so an expected string is the token list joined by spaces.
QString described(QStringView text, const QList<TemplateToken> &tokens)
{
    QStringList words;
    for (const TemplateToken &token : tokens) {
        const QString piece = text.sliced(token.start, token.length).toString();
        switch (token.kind) {
        case TokenKind::Text:
            words << u'T' + piece;
            break;
        case TokenKind::TagOpen:
            words << u'H' + piece;
            break;
        case TokenKind::TagName:
            words << u'N' + piece;
            break;
        case TokenKind::AttributeName:
            words << u'A' + piece;
            break;
        case TokenKind::Equals:
            // Equals has no letter: its word is the = itself.
            words << piece;
            break;
        case TokenKind::Value:
            // … marks a value whose closing quote never came.
            words << u'V' + piece + (token.has(Unterminated) ? u"…"_s : QString());
            break;
        case TokenKind::TagClose:
            // + when the close opens a body that a matching end tag closes, ! when the header was
            // dropped.
            words << u'E' + piece + (token.has(OpensBody) ? u"+"_s : QString()) + (token.has(Dropped) ? u"!"_s : QString());
            break;
        case TokenKind::EndTag:
            // C only when ClosesBody is set, else S.
            words << (token.has(ClosesBody) ? u'C' : u'S') + piece;
            break;
        case TokenKind::Cut:
            // A Cut shows only its reason, not its text.
            words << u'X' + reasonName(token.reason);
            break;
        }
    }
    return words.join(u' ');
}

} // namespace

class TemplateTokensTest : public QObject {
    Q_OBJECT

private slots:
    void tokens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        // Tags and attributes.
        QTest::newRow("quotes and a bare value")
            << u"{dede:arclist row='5' titlelen=\"30\" typeid=2/}"_s
            << u"H{dede: Narclist Arow = V'5' Atitlelen = V\"30\" Atypeid = V2 E/}"_s;
        // Spaces round = don't end the attribute; the bare 30 stops before /}.
        QTest::newRow("spaces around =") << u"{dede:arclist row = '5' titlelen= 30/}"_s
                                        << u"H{dede: Narclist Arow = V'5' Atitlelen = V30 E/}"_s;
        // The end of a quoted value also ends it, so titlelen starts right after the quote.
        QTest::newRow("no space between") << u"{dede:arclist row='5'titlelen='30'/}"_s
                                          << u"H{dede: Narclist Arow = V'5' Atitlelen = V'30' E/}"_s;
        // A bare value runs to the first space, commas and all; the 3 left over starts a name that
        // runs on to its =, so "3 row" is one attribute name.
        QTest::newRow("bare value ends at a space") << u"{dede:arclist typeid=1,2, 3 row=5/}"_s
                                                    << u"H{dede: Narclist Atypeid = V1,2, A3 row = V5 E/}"_s;
        // A word without = runs into the next one's name.
        QTest::newRow("word without =") << u"{dede:arclist flag row='5'/}"_s
                                        << u"H{dede: Narclist Aflag row = V'5' E/}"_s;
        // A last word without = is a name with no value.
        QTest::newRow("last word without =") << u"{dede:arclist row='5' noval/}"_s
                                             << u"H{dede: Narclist Arow = V'5' Anoval E/}"_s;
        // The value runs to the next quote, swallowing titlelen=; what follows, 30', is read as a
        // name without =.
        QTest::newRow("missing closing quote") << u"{dede:arclist row='5 titlelen='30'/}"_s
                                               << u"H{dede: Narclist Arow = V'5 titlelen=' A30' E/}"_s;
        // The quote never closes before /}: the value is cut short there and marked …, and the tag
        // still ends at /}.
        QTest::newRow("last value unterminated") << u"{dede:arclist row='5' titlelen='30/}"_s
                                                 << u"H{dede: Narclist Arow = V'5' Atitlelen = V'30… E/}"_s;
        // Only the quote that opened a value closes it.
        QTest::newRow("other quote inside") << u"{dede:x att='a\"b' f=\"g('1')\"/}"_s
                                            << u"H{dede: Nx Aatt = V'a\"b' Af = V\"g('1')\" E/}"_s;
        // A backslash before the quote keeps it in the value.
        QTest::newRow("escaped quote") << u"{dede:x att='it\\'s' row='5'/}"_s
                                       << u"H{dede: Nx Aatt = V'it\\'s' Arow = V'5' E/}"_s;
        // A quote inside a bare value is an ordinary character.
        QTest::newRow("quote inside a bare value") << u"{dede:x att=it's row='5'/}"_s
                                                   << u"H{dede: Nx Aatt = Vit's Arow = V'5' E/}"_s;
        QTest::newRow("= inside a value") << u"{dede:x att=a=b/}"_s << u"H{dede: Nx Aatt = Va=b E/}"_s;
        // A value may be empty; the header then ends at }.
        QTest::newRow("empty value at the end") << u"{dede:x a=}"_s << u"H{dede: Nx Aa = V E}"_s;
        // = with no name before it gives an empty attribute name.
        QTest::newRow("no name before =") << u"{dede:x ='5'/}"_s << u"H{dede: Nx A = V'5' E/}"_s;
        // Newlines and tabs separate like spaces, and the body opened here is closed by its end
        // tag.
        QTest::newRow("newlines in a header") << u"{dede:arclist\n  row='5'\n\ttitlelen='30'\n}x{/dede:arclist}"_s
                                              << u"H{dede: Narclist Arow = V'5' Atitlelen = V'30' E}+ Tx C{/dede:arclist}"_s;

        // The closing brace: DedeCMS ends a header at the first "}" not preceded by "\", in
        // quotes or not (the colours used to end it at "\}" too).
        QTest::newRow("brace in quotes ends the header")
            << u"{dede:field.title att='a}b'/}"_s << u"H{dede: Nfield.title Aatt = V'a… E} Tb'/}"_s;
        // \} doesn't end the header, so the body and its field are read as usual.
        QTest::newRow("escaped brace in a value")
            << u"{dede:arclist att='a\\}b' row='5'}<li>[field:title/]</li>{/dede:arclist}"_s
            << u"H{dede: Narclist Aatt = V'a\\}b' Arow = V'5' E}+ T<li> H[field: Ntitle E/] T</li> C{/dede:arclist}"_s;
        QTest::newRow("escaped brace in a function")
            << u"{dede:field.title function='str_replace(\"\\}\",\"\",@me)'/}"_s
            << u"H{dede: Nfield.title Afunction = V'str_replace(\"\\}\",\"\",@me)' E/}"_s;
        // The same holds in a bare value: b\}c is one value.
        QTest::newRow("escaped brace in a bare value")
            << u"{dede:x a=b\\}c d=e}"_s << u"H{dede: Nx Aa = Vb\\}c Ad = Ve E}"_s;
        // "/ }" is not "/}": the "/" is a word of the header, and the tag not a single one
        // (the checker used to take it for one).
        QTest::newRow("slash, space, brace") << u"{dede:global.x / }"_s << u"H{dede: Nglobal.x A/ E}"_s;
        QTest::newRow("space, slash, brace") << u"{dede:global.x /}"_s << u"H{dede: Nglobal.x E/}"_s;

        // Names.
        QTest::newRow("name ends at a tab") << u"{dede:arclist\trow='5'/}"_s << u"H{dede: Narclist Arow = V'5' E/}"_s;
        // U+3000 and NBSP are not whitespace to DedeCMS (the colours used to end names there).
        QTest::newRow("ideographic space in a name")
            << u"{dede:arclist\u3000row='5' titlelen='30'/}"_s
            << u"H{dede: Narclist\u3000row='5' Atitlelen = V'30' E/}"_s;
        QTest::newRow("NBSP before an attribute")
            << u"{dede:arclist row='5'\u00a0titlelen='30'/}"_s
            << u"H{dede: Narclist Arow = V'5' A\u00a0titlelen = V'30' E/}"_s;
        // = doesn't end a name, so the tag's name is arclist=5.
        QTest::newRow("= in a name") << u"{dede:arclist=5/}"_s << u"H{dede: Narclist=5 E/}"_s;
        // 64 characters is the longest name kept.
        QTest::newRow("64-character name") << u"{dede:%1/}"_s.arg(QString(64, u'a'))
                                           << u"H{dede: N%1 E/}"_s.arg(QString(64, u'a'));
        // At 65 the name is cut as long-name and the rest is text.
        QTest::newRow("65-character name") << u"{dede:%1/}"_s.arg(QString(65, u'a'))
                                           << u"H{dede: N%1 Xlong-name T/}"_s.arg(QString(65, u'a'));
        // The limit counts bytes: 22 characters of 3 UTF-8 bytes make 66, over 64.
        QTest::newRow("22 Chinese characters in a name (66 bytes)")
            << u"{dede:%1/}"_s.arg(QString(22, u'中')) << u"H{dede: N%1 Xlong-name T/}"_s.arg(QString(22, u'中'));

        // What is no tag.
        QTest::newRow("space after the brace") << u"<p>{ dede:arclist row='1'}A{/dede:arclist}</p>"_s
                                               << u"T<p>{ dede:arclist row='1'}A S{/dede:arclist} T</p>"_s;
        // The name would start with a space, so it is empty and cut; the rest is text.
        QTest::newRow("space after the colon") << u"{dede: arclist}x"_s << u"H{dede: Xempty T arclist}x"_s;
        // Both forms have an empty name and are cut.
        QTest::newRow("empty name") << u"{dede:}{dede:/}"_s << u"H{dede: Xempty T} H{dede: Xempty T/}"_s;
        // The marker is matched exactly (the colours used to take any case).
        QTest::newRow("upper-case namespace") << u"{DEDE:arclist/}{Dede:x/}"_s << u"T{DEDE:arclist/}{Dede:x/}"_s;
        // Field tags are case-exact too, so both stay text inside the body.
        QTest::newRow("upper-case field") << u"{dede:arclist}[Field:Title/][FIELD:title/]{/dede:arclist}"_s
                                          << u"H{dede: Narclist E}+ T[Field:Title/][FIELD:title/] C{/dede:arclist}"_s;
        QTest::newRow("comments mean nothing") << u"<!-- {dede:global.x/} -->"_s
                                               << u"T<!--  H{dede: Nglobal.x E/} T -->"_s;

        // Cut headers.
        QTest::newRow("no closing brace") << u"x {dede:x a='1'"_s << u"Tx  H{dede: Nx Xunclosed T a='1'"_s;
        // Another {dede: before the } cuts the first header; the second is then read on its own.
        QTest::newRow("another tag before the brace") << u"{dede:x {dede:y/}"_s
                                                      << u"H{dede: Nx Xanother T  H{dede: Ny E/}"_s;
        // Inside quotes {dede: belongs to the value and cuts nothing.
        QTest::newRow("another tag inside quotes") << u"{dede:x a='{dede:y' b=1}"_s
                                                   << u"H{dede: Nx Aa = V'{dede:y' Ab = V1 E}"_s;

        // Blocks, end tags and inner tags.
        QTest::newRow("block") << u"{dede:arclist row='2'}<a>[field:title/]</a>{/dede:arclist}"_s
                               << u"H{dede: Narclist Arow = V'2' E}+ T<a> H[field: Ntitle E/] T</a> C{/dede:arclist}"_s;
        // DedeCMS looks for "{/dede:" and the name exactly as the header writes it.
        QTest::newRow("end tag of another case") << u"{dede:arclist}A{/dede:ArcList}"_s
                                                 << u"H{dede: Narclist E} TA S{/dede:ArcList}"_s;
        QTest::newRow("end tag of the same case") << u"{dede:ArcList}A{/dede:ArcList}"_s
                                                  << u"H{dede: NArcList E}+ TA C{/dede:ArcList}"_s;
        QTest::newRow("block without its end tag") << u"{dede:field.title}<p>x</p>"_s
                                                   << u"H{dede: Nfield.title E} T<p>x</p>"_s;
        QTest::newRow("dotted field is not ended by its tag's name") << u"{dede:field.body}x{/dede:field}"_s
                                                                     << u"H{dede: Nfield.body E} Tx S{/dede:field}"_s;
        QTest::newRow("dotted field ends with its whole name") << u"{dede:field.body}x{/dede:field.body}"_s
                                                               << u"H{dede: Nfield.body E}+ Tx C{/dede:field.body}"_s;
        // An end tag with nothing open becomes S between texts.
        QTest::newRow("stray end tag") << u"a{/dede:arclist}b"_s << u"Ta S{/dede:arclist} Tb"_s;
        // A space in an end tag makes it plain text.
        QTest::newRow("end tag with a space") << u"{/dede:arclist }"_s << u"T{/dede:arclist }"_s;
        // Outside a body a field is text; inside one it is a tag.
        QTest::newRow("fields only in a body") << u"[field:title/]{dede:x}[field:a/]{/dede:x}"_s
                                               << u"T[field:title/] H{dede: Nx E}+ H[field: Na E/] C{/dede:x}"_s;
        QTest::newRow("field with attributes")
            << u"{dede:x}[field:title function='cn_substr(@me,10)'/]{/dede:x}"_s
            << u"H{dede: Nx E}+ H[field: Ntitle Afunction = V'cn_substr(@me,10)' E/] C{/dede:x}"_s;
        // The field's own end tag closes nothing at token level (S), unlike the block's.
        QTest::newRow("field block") << u"{dede:x}[field:id runphp='yes']@me=1;[/field:id]{/dede:x}"_s
                                     << u"H{dede: Nx E}+ H[field: Nid Arunphp = V'yes' E] T@me=1; C[/field:id] C{/dede:x}"_s
                                            .replace(u"C[/field"_s, u"S[/field"_s);
        // A ] in quotes ends a field header as } ends a dede one.
        QTest::newRow("bracket in quotes ends a field") << u"{dede:x}[field:title function='a]b'/]{/dede:x}"_s
                                                        << u"H{dede: Nx E}+ H[field: Ntitle Afunction = V'a… E] Tb'/] C{/dede:x}"_s;
        // \[ and \] stay in the value.
        QTest::newRow("escaped brackets in a field")
            << u"{dede:x}[field:p function='e(@me)\\[0\\]'/]{/dede:x}"_s
            << u"H{dede: Nx E}+ H[field: Np Afunction = V'e(@me)\\[0\\]' E/] C{/dede:x}"_s;
        // The field header can't reach past its body's end tag: it is cut as unclosed, the block
        // still closes, and the ] after it is text.
        QTest::newRow("field header past the body's end") << u"{dede:x}[field:a{/dede:x}]"_s
                                                          << u"H{dede: Nx E}+ H[field: Na Xunclosed C{/dede:x} T]"_s;
        // Blocks nest: the inner self-closed field tag and the inner arclist block sit in the
        // outer body.
        QTest::newRow("nested blocks") << u"{dede:channelartlist}{dede:field name='typename'/}{dede:arclist}[field:title/]{/dede:arclist}{/dede:channelartlist}"_s
                                       << u"H{dede: Nchannelartlist E}+ H{dede: Nfield Aname = V'typename' E/} H{dede: Narclist E}+ H[field: Ntitle E/] C{/dede:arclist} C{/dede:channelartlist}"_s;
        // A php body is taken as text, the tag inside it included.
        QTest::newRow("php body as it stands") << u"{dede:php}echo '{dede:x/}';{/dede:php}"_s
                                               << u"H{dede: Nphp E}+ Techo '{dede:x/}'; C{/dede:php}"_s;
    }

    void tokens()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QList<TemplateToken> tokens = TokenizeTemplate(text);
        QCOMPARE(described(text, tokens), expected);
        // In order, within the text, and the Text tokens never overlapping another.
        qsizetype end = 0;
        for (const TemplateToken &token : tokens) {
            QVERIFY(token.start >= 0 && token.end() <= text.size());
            if (token.kind == TokenKind::Cut)
                continue;
            QVERIFY2(token.start >= end, qPrintable(described(text, {token})));
            end = token.end();
        }
        // The streaming form hands over the same tokens, and stops when asked.
        QList<TemplateToken> streamed;
        // With a callback that always returns true, the call returns true and hands over the same
        // list.
        QVERIFY(TokenizeTemplate(text, [&streamed](const TemplateToken &token) {
            streamed.append(token);
            return true;
        }));
        QCOMPARE(streamed, tokens);
        if (tokens.size() > 1) {
            int taken = 0;
            // Returning false at the second token stops the walk there, and the call returns
            // false.
            QVERIFY(!TokenizeTemplate(text, [&taken](const TemplateToken &) { return ++taken < 2; }));
            QCOMPARE(taken, 2);
        }
    }

    // By default a field outside a body is text; fieldsEverywhere reads it even inside an
    // attribute, but [Field: stays text because the case is exact.
    void fieldsEverywhere()
    {
        const QString text = u"<a href='[field:arcurl/]'>[Field:x/]"_s;
        QCOMPARE(described(text, TokenizeTemplate(text)), u"T<a href='[field:arcurl/]'>[Field:x/]"_s);
        QCOMPARE(described(text, TokenizeTemplate(text, {.fieldsEverywhere = true})),
                 u"T<a href=' H[field: Narcurl E/] T'>[Field:x/]"_s);
    }

    // DedeCMS drops a header over 1,024 bytes: whitespace runs count one, the ends are trimmed,
    // "\]" counts one, and the bytes are the file's.
    // Partial-header mode: a header's beginning as typed, up to the cursor, read as the whole
    // header would be.
    void partialHeader_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("field");
        QTest::addColumn<QString>("expected");
        // An empty header gives no tokens.
        QTest::newRow("nothing yet") << QString() << false << QString();
        QTest::newRow("a name being typed") << u"arcl"_s << false << u"Narcl"_s;
        QTest::newRow("a dotted name") << u"field.ti"_s << false << u"Nfield.ti"_s;
        // A trailing space after the name adds no token.
        QTest::newRow("after the name") << u"arclist "_s << false << u"Narclist"_s;
        QTest::newRow("an attribute being typed") << u"arclist ro"_s << false << u"Narclist Aro"_s;
        // A name runs to its = even across a space, as in whole headers.
        QTest::newRow("a name runs to its =") << u"arclist flag row="_s << false << u"Narclist Aflag row = V"_s;
        QTest::newRow("an open quote") << u"arclist orderby='cl"_s << false << u"Narclist Aorderby = V'cl…"_s;
        QTest::newRow("an escaped brace in a value") << u"arclist keyword='a\\}' orderby='"_s << false
                                                      << u"Narclist Akeyword = V'a\\}' Aorderby = V'…"_s;
        QTest::newRow("a bare value") << u"channel type=so"_s << false << u"Nchannel Atype = Vso"_s;
        QTest::newRow("a closed value") << u"channel type='son' "_s << false << u"Nchannel Atype = V'son'"_s;
        QTest::newRow("a field") << u"title function='"_s << true << u"Ntitle Afunction = V'…"_s;
        // A leading space means no name, so the first word is an attribute.
        QTest::newRow("no name") << u" row='1'"_s << false << u"Arow = V'1'"_s;
    }

    void partialHeader()
    {
        QFETCH(QString, header);
        QFETCH(bool, field);
        QFETCH(QString, expected);
        // Every token must carry the space asked for.
        const QList<TemplateToken> tokens = TokenizePartialHeader(header, field ? TagSpace::Field : TagSpace::Dede);
        QCOMPARE(described(header, tokens), expected);
        for (const TemplateToken &token : tokens)
            QCOMPARE(token.space, field ? TagSpace::Field : TagSpace::Dede);
        // The same tokens as the whole header gives, closed where the text ends, when it has a name.
        if (!header.isEmpty() && !header.startsWith(u' ')) {
            // A field header is put inside an arclist body, since fields are read only in a body.
            const QString opening = field ? u"{dede:arclist}[field:"_s : u"{dede:"_s;
            const QString closing = field ? u"]{/dede:arclist}"_s : u"}"_s;
            const QString whole = opening + header + closing;
            QList<TemplateToken> fromWhole;
            for (const TemplateToken &token : TokenizeTemplate(whole)) {
                // Keeps the tokens of the asked space lying inside the header part of the whole
                // text, leaving out Text.
                if (token.space == (field ? TagSpace::Field : TagSpace::Dede) && token.start >= opening.size()
                    && token.end() <= opening.size() + header.size() && token.kind != TokenKind::Text)
                    fromWhole.append(token);
            }
            QCOMPARE(described(whole, fromWhole), expected);
        }
    }

    void headerLength_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("gbk"); // 1: counted in GBK bytes
        QTest::addColumn<int>("measured");

        // 16 characters; each row pads it to just at or just over the limit.
        const QString ascii = u"arclist title=''"_s;
        // 16 + 1008 = 1024 bytes.
        QTest::newRow("ASCII 1024") << ascii + QString(1008, u'a') << 0 << 1024;
        QTest::newRow("ASCII 1025") << ascii + QString(1009, u'a') << 0 << 1025;
        // In UTF-8, 16 + 336 × 3 = 1024.
        QTest::newRow("UTF-8 336 characters of 3 bytes") << ascii + QString(336, u'中') << 0 << 1024;
        QTest::newRow("UTF-8 one byte more") << ascii + QString(336, u'中') + u'a' << 0 << 1025;
        // In GBK 中 is two bytes: 16 + 504 × 2 = 1024.
        QTest::newRow("GBK 504 characters of 2 bytes") << ascii + QString(504, u'中') << 1 << 1024;
        QTest::newRow("GBK one byte more") << ascii + QString(504, u'中') + u'a' << 1 << 1025;
        // arclist with its whitespace run counts 8, title=' 7, each a with its run of spaces 2,
        // and aaa' 4: 423 in all.
        QTest::newRow("whitespace runs") << u"arclist     \n\n\t  title='"_s + u"a    "_s.repeated(202) + u"aaa'"_s << 0
                                         << 8 + 7 + 202 * 2 + 3 + 1;
        // Trailing whitespace is trimmed, so it stays at 1024.
        QTest::newRow("trailing spaces") << ascii + QString(1008, u'a') + QString(10, u' ') << 0 << 1024;
        // arclist function=' is 18; each \] counts one: 18 + 1005 + 1 = 1024.
        QTest::newRow("escaped brackets") << u"arclist function='"_s + u"\\]"_s.repeated(1005) + u"'"_s << 0 << 1024;
        QTest::newRow("escaped brackets, one more") << u"arclist function='"_s + u"\\]"_s.repeated(1006) + u"'"_s << 0
                                                    << 1025;
        // \} is not shortened: 18 + 503 × 2 + 1 = 1025.
        QTest::newRow("escaped braces count two") << u"arclist function='"_s + u"\\}"_s.repeated(503) + u"'"_s << 0
                                                  << 1025;
    }

    void headerLength()
    {
        QFETCH(QString, header);
        QFETCH(int, gbk);
        QFETCH(int, measured);
        const TokenizeOptions options{.bytes = gbk ? HeaderBytes::Gbk : HeaderBytes::Utf8};
        // The measure alone, before any tokenizing.
        QCOMPARE(MeasuredHeaderBytes(header, options.bytes), measured);
        // Both a self-closed tag and a block header, each followed by a small tag.
        for (const QString &text : {u"{dede:"_s + header + u"/}{dede:global.x/}"_s,
                                    u"{dede:"_s + header + u"}<li>[field:title/]</li>{/dede:arclist}{dede:global.x/}"_s}) {
            const QList<TemplateToken> tokens = TokenizeTemplate(text, options);
            const auto cut = std::find_if(tokens.cbegin(), tokens.cend(),
                                          [](const TemplateToken &token) { return token.kind == TokenKind::Cut; });
            // 1024 is never cut and 1025 always is, so the rows pin kMaxHeaderBytes's edge.
            if (measured <= kMaxHeaderBytes) {
                QVERIFY(cut == tokens.cend());
            } else {
                QVERIFY(cut != tokens.cend());
                QCOMPARE(cut->reason, CutReason::TooLong);
                // The cut starts at 0, the header's {, and carries the measured count.
                QCOMPARE(cut->start, 0);
                QCOMPARE(cut->bytes, measured);
                // The token just before the cut is the header's close, marked dropped.
                QVERIFY((cut - 1)->has(Dropped));
            }
            // The tag after it is read either way.
            QCOMPARE(described(text, tokens.last(3)), u"H{dede: Nglobal.x E/}"_s);
        }
    }

    // One walk: a megabyte of unclosed headers, of nested tags and of a value without its quote
    // takes about as long as a megabyte of plain tags.
    void linear()
    {
        // Each piece is repeated to about 1 << 20 characters and timed against the same 3000 ms
        // bound.
        const qsizetype size = 1 << 20;
        // Plain self-closed tags, headers never closed, fields never closed, values never closed
        // and blocks whose end tag never matches.
        for (const QString &piece : {u"{dede:x a='1'/}"_s, u"{dede:x "_s, u"[field:"_s, u"{dede:x a='"_s,
                                     u"{dede:x}{/dede:y}"_s}) {
            const QString text = piece.repeated(size / piece.size());
            qsizetype count = 0;
            QElapsedTimer timer;
            timer.start();
            TokenizeTemplate(text, [&count](const TemplateToken &) {
                ++count;
                return true;
            });
            QVERIFY2(timer.elapsed() < 3000, qPrintable(piece));
            QVERIFY(count > 0);
        }
    }
};

// These tests need no application object.
QTEST_APPLESS_MAIN(TemplateTokensTest)
#include "tst_templatetokens.moc"
