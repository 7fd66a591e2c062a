/*
 * Renders a DedeCMS template to HTML for a preview by reading the site's database the way
 * DedeCMS's tag libraries would. RenderTemplate decodes the text, checks the site and its database
 * address, opens a uniquely named Qt SQL connection and hands it to a Renderer. Renderer::prepare
 * loads the globals, the columns (arctype) and, when an archive or column is asked for, the page's
 * fields. render then cuts the text with splitTemplate and sends each {dede:} tag through
 * renderTag to a method per tag, whose block bodies are filled row by row with fillRow. Tags it
 * cannot reproduce become marks listed in notPreviewed; the first failure is kept in problem and
 * ends the rendering.
 */
#include "core/render/TemplateRender.h"

#include "core/SafeFile.h"
#include "core/TemplateEncoding.h"
#include "core/TemplateTokens.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTimeZone>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <atomic>

using namespace Qt::StringLiterals;

namespace {

// Numbers each render's connection ("vellumark-render-1", "-2" …) so that QSqlDatabase connections
// of renders on different threads, or one after another, never share a name; being atomic, two
// threads cannot draw the same number.
std::atomic<quint64> g_renderConnections{0};

using Row = QHash<QString, QString>;

// A tag as DedeCMS reads it: its name in lower case, its attributes (names lower case and
// trimmed, values without quotes, whitespace runs as one space), its body's text for a block.
struct Tag {
    // The tag name has already been lower-cased by splitTemplate, so "{dede:ArcList}" is
    // dispatched as arclist.
    QString name;
    // A name written without a value maps to an empty string, so has() is true for it.
    QHash<QString, QString> attributes;
    QString body;
    bool block = false;
    // start is the offset of the header's "{" or "[" in the text split; end lies past the closing
    // character, or past the end tag for a block.
    qsizetype start = 0;
    qsizetype end = 0;

    // The fallback is used only when the attribute is absent: a present but empty value gives "",
    // so attribute("filename", attribute("file")) takes an empty filename over file.
    QString attribute(const QString &key, const QString &fallback = QString()) const
    {
        const auto found = attributes.constFind(key);
        return found == attributes.constEnd() ? fallback : *found;
    }
    bool has(const QString &key) const { return attributes.contains(key); }
};

// A template text cut into plain text and tags.
struct Piece {
    QString text;
    // A piece is either plain text (tag empty) or a tag, whose source text is then not held in
    // text.
    std::optional<Tag> tag;
    bool insideHtmlTag = false; // the tag stands inside an HTML tag (an attribute's value)
};

// Every run of space, tab, CR and LF becomes one space, and the ends are not trimmed: " a\t\tb "
// gives " a b ".
QString collapseSpace(QStringView value)
{
    QString out;
    out.reserve(value.size());
    bool space = false;
    for (const QChar c : value) {
        if (IsTemplateSpace(c)) {
            space = true;
            continue;
        }
        if (space && !out.isEmpty())
            out += u' ';
        else if (space)
            out += u' ';
        space = false;
        out += c;
    }
    if (space)
        out += u' ';
    return out;
}

// The opening quote is dropped, and the closing one too unless the value is Unterminated, before
// the whitespace runs are collapsed: the token 'a  b' (quotes included) gives "a b".
QString valueText(QStringView text, const TemplateToken &token)
{
    QStringView value = text.mid(token.start, token.length);
    if (token.quote != 0) {
        value = value.mid(1);
        if (!token.has(Unterminated) && !value.isEmpty())
            value.chop(1);
    }
    return collapseSpace(value);
}

// Whether the offset lies inside an HTML tag: a "<" opened before it and not yet closed.
bool insideHtmlTag(QStringView text, qsizetype offset)
{
    // Walks back from the offset to the nearest "<" or ">": a ">" first means outside. A "<"
    // counts only when a letter or "/" follows it, so in "a < b {dede:x/}" the tag is not inside
    // an HTML tag, while in <a href="{dede:x/}"> it is.
    for (qsizetype i = offset - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (c == u'>')
            return false;
        if (c == u'<')
            return i + 1 < text.size() && (text[i + 1].isLetter() || text[i + 1] == u'/');
    }
    return false;
}

// The pieces of a text: tags of `space` at the top level, everything else plain text. A tag
// DedeCMS does not read (a header cut short or too long) stays text; where DedeCMS stops
// reading (an empty name, a block without its end tag) the rest is text.
QList<Piece> splitTemplate(const QString &text, TagSpace space, HeaderBytes bytes)
{
    // When field tags are split, the text is a block body on its own, so "[field:" must be read
    // outside any block.
    TokenizeOptions options;
    options.bytes = bytes;
    options.fieldsEverywhere = space == TagSpace::Field;
    const QList<TemplateToken> tokens = TokenizeTemplate(text, options);
    QList<Piece> pieces;
    qsizetype cursor = 0;
    // depth counts the bodies being passed over. While it is above zero, tokens only raise or
    // lower it, so tags nested in a body are not read at the top level.
    int depth = 0;
    // pending is the header being read. A Cut resets it, so a header DedeCMS does not read never
    // becomes a tag and its text stays plain.
    std::optional<Tag> pending;
    QString attributeName;
    bool stopped = false;
    qsizetype bodyStart = 0;
    std::optional<Tag> open; // the top-level block whose body is being passed over
    // Text tokens are never copied: the text before a tag is sliced from cursor up to the tag, and
    // cursor then jumps past the tag. A tag starting before cursor lies inside something already
    // emitted and is ignored.
    const auto addTag = [&](Tag tag) {
        if (tag.start < cursor)
            return;
        Piece before;
        before.text = text.mid(cursor, tag.start - cursor);
        if (!before.text.isEmpty())
            pieces.append(before);
        Piece piece;
        piece.insideHtmlTag = insideHtmlTag(text, tag.start);
        piece.tag = std::move(tag);
        cursor = piece.tag->end;
        pieces.append(std::move(piece));
    };
    // After a field tag's end tag is found by looking ahead, the tokens of its body up to that end
    // tag are passed over.
    qsizetype skipTo = -1; // the end tag of an inner block read ahead
    for (qsizetype index = 0; index < tokens.size(); ++index) {
        const TemplateToken &token = tokens[index];
        if (stopped)
            break;
        if (index <= skipTo)
            continue;
        if (depth > 0) {
            // Nested blocks raise and lower depth. For {dede:a}{dede:b}x{/dede:b}{/dede:a}, depth
            // goes 1, 2, 1, 0, and only at 0 does the top-level block receive the text between its
            // header and its end tag as its body.
            if (token.kind == TokenKind::TagClose && token.has(OpensBody))
                ++depth;
            else if (token.kind == TokenKind::EndTag && token.has(ClosesBody)) {
                if (--depth == 0 && open) {
                    open->body = text.mid(bodyStart, token.start - bodyStart);
                    open->end = token.end();
                    addTag(std::move(*open));
                    open.reset();
                }
            }
            continue;
        }
        if (token.kind == TokenKind::Cut) {
            // An empty name ends everything: the loop stops and the rest of the text from cursor
            // becomes one text piece. Other cuts only drop the header.
            if (token.reason == CutReason::EmptyName)
                stopped = true;
            pending.reset();
            continue;
        }
        // A block of the other namespace sets depth without setting open, so its body is passed
        // over and stays part of the surrounding text.
        if (token.space != space && token.kind != TokenKind::Text) {
            // The other namespace's tags are text here; their bodies are passed over whole.
            if (token.kind == TokenKind::TagClose && token.has(OpensBody))
                depth = 1;
            pending.reset();
            continue;
        }
        switch (token.kind) {
        case TokenKind::TagOpen:
            pending = Tag();
            pending->start = token.start;
            attributeName.clear();
            break;
        case TokenKind::TagName:
            if (pending)
                pending->name = text.mid(token.start, token.length).toLower();
            break;
        case TokenKind::AttributeName:
            // A repeated name without a value keeps the earlier value. A later value for the same
            // name replaces it, so a='1' a='2' gives "2".
            attributeName = text.mid(token.start, token.length).trimmed().toLower();
            if (pending && !attributeName.isEmpty() && !pending->attributes.contains(attributeName))
                pending->attributes.insert(attributeName, QString());
            break;
        case TokenKind::Value:
            // A value without an attribute name before it is ignored; clearing the name stops a
            // second value from landing on the same attribute.
            if (pending && !attributeName.isEmpty())
                pending->attributes.insert(attributeName, valueText(text, token));
            attributeName.clear();
            break;
        case TokenKind::TagClose:
            // A dropped header (over 1,024 bytes), or a close with no header being read, is text;
            // if it opened a body, that body is passed over as text as well.
            if (!pending || token.has(Dropped)) {
                pending.reset();
                if (token.has(OpensBody))
                    depth = 1;
                break;
            }
            pending->end = token.end();
            // The block is emitted only when its end tag comes up, by the depth handling above, so
            // its body can be attached first.
            if (token.has(OpensBody)) {
                pending->block = true;
                bodyStart = token.end();
                open = std::move(pending);
                depth = 1;
            } else if (token.has(SelfClosing)) {
                addTag(std::move(*pending));
            } else if (space == TagSpace::Field) {
                // "[field:name …]…[/field:name]": the body is the value's text (for runphp).
                const QString endTag = u"[/field:"_s + pending->name + u']';
                for (qsizetype j = index + 1; j < tokens.size(); ++j) {
                    const TemplateToken &next = tokens[j];
                    if (next.kind == TokenKind::EndTag && next.space == TagSpace::Field
                        && QStringView(text).mid(next.start, next.length).compare(endTag, Qt::CaseInsensitive) == 0) {
                        pending->block = true;
                        pending->body = text.mid(token.end(), next.start - token.end());
                        pending->end = next.end();
                        skipTo = j;
                        break;
                    }
                }
                addTag(std::move(*pending));
            } else {
                // A block without its end tag: DedeCMS reads no further.
                stopped = true;
            }
            pending.reset();
            break;
        default:
            break;
        }
    }
    // Whatever follows the last tag, or everything when no tag was read, becomes the last piece.
    if (cursor < text.size()) {
        Piece rest;
        rest.text = text.mid(cursor);
        pieces.append(rest);
    }
    return pieces;
}

QString decodeGbk(const QByteArray &bytes)
{
    // GB18030 includes GBK, so GBK bytes decode with it. Being stateless, each call stands alone,
    // with no bytes carried over from an earlier call.
    QStringDecoder gbk("GB18030", QStringDecoder::Flag::Stateless);
    return gbk.decode(bytes);
}

QByteArray encodeGbk(const QString &text)
{
    // Characters GBK lacks are written as GB18030's four-byte sequences.
    QStringEncoder gbk("GB18030", QStringEncoder::Flag::Stateless);
    return gbk.encode(text);
}

// Escapes the five characters PHP's htmlspecialchars does with ENT_QUOTES, the single quote as
// "&#039;".
QString htmlSpecialChars(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += u"&amp;"_s; break;
        case u'<': out += u"&lt;"_s; break;
        case u'>': out += u"&gt;"_s; break;
        case u'"': out += u"&quot;"_s; break;
        case u'\'': out += u"&#039;"_s; break;
        default: out += c;
        }
    }
    return out;
}

// DedeCMS's Html2Text: scripts, styles and comments out, each tag a space, control characters
// and entities dropped, the ideographic space and runs of spaces one space.
QString html2Text(const QString &html)
{
    // With inverted greediness each match ends at the nearest closing text, so two script blocks
    // are removed one by one without the text between them. "<sty" also matches any tag name
    // beginning with those letters.
    static const QRegularExpression blocks(u"<sty(.*)/style>|<scr(.*)/script>|<!--(.*)-->"_s,
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption
                                               | QRegularExpression::InvertedGreedinessOption);
    QString text = html;
    text.replace(blocks, QString());
    QString out;
    bool inTag = false;
    // Each HTML tag becomes one space, and characters with codes up to 31 (tab, CR, LF among them)
    // are dropped. "<p>A&nbsp;B</p>" gives " A&nbsp;B " here, then " AB " once entities go.
    for (const QChar c : text) {
        if (inTag) {
            if (c == u'>')
                inTag = false;
        } else if (c == u'<') {
            inTag = true;
            out += u' ';
        } else if (c.unicode() > 31) {
            out += c;
        }
    }
    out.replace(u'\u3000', u' ');
    // An entity is an "&" up to the next ";" or "&". In "a &b & c" the text "&b &" is removed,
    // leaving "a  c" before the space runs are merged.
    static const QRegularExpression entities(u"&([^;&]*)(;|&)"_s);
    out.replace(entities, QString());
    static const QRegularExpression spaces(u" +"_s);
    out.replace(spaces, u" "_s);
    return out;
}

qint64 phpInt(const QString &text)
{
    // Reads a number the way PHP's (int) cast reads a string: leading whitespace, an optional sign
    // and digits. "12abc" gives 12 and "abc" gives 0; digits beyond qint64's range make toLongLong
    // give 0.
    static const QRegularExpression leading(u"^\\s*([+-]?\\d+)"_s);
    const auto match = leading.match(text);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

bool phpEmpty(const QString &value)
{
    // Only "" and "0" are empty, as in PHP's empty() on a string; "0.0" and " " are not.
    return value.isEmpty() || value == u"0";
}

// A site's globals: data/config.cache.inc.php over sysconfig, and what DedeCMS derives.
Row globalsOf(const Site &site)
{
    Row globals;
    // include/common.inc.php's plain values ($cfg_version, $cfg_soft_lang), under the rest.
    if (site.folder.found()) {
        QFile common(site.folder.root + u"/include/common.inc.php"_s);
        if (QFileInfo(common).isFile() && common.open(QIODevice::ReadOnly)) {
            const QHash<QString, QString> values = ReadPhpAssignments(common.read(kLargestSiteFile));
            for (auto it = values.constBegin(); it != values.constEnd(); ++it)
                if (it.key().startsWith(u"cfg_"_s))
                    globals.insert(it.key(), it.value());
        }
    }
    if (site.database)
        for (auto it = site.database->structure.config.constBegin(); it != site.database->structure.config.constEnd(); ++it)
            globals.insert(it.key(), it.value());
    for (auto it = site.folder.config.constBegin(); it != site.folder.config.constEnd(); ++it)
        globals.insert(it.key(), it.value());
    const QString cmspath = globals.value(u"cfg_cmspath"_s);
    // cfg_mainsite is cfg_basehost only on a multi-site setup and empty otherwise, so with
    // cfg_cmspath "/cms" and multi_site off, cfg_templeturl is "/cms/templets".
    const QString mainsite = globals.value(u"cfg_multi_site"_s) == u"Y" ? globals.value(u"cfg_basehost"_s) : QString();
    globals.insert(u"cfg_mainsite"_s, mainsite);
    if (!globals.contains(u"cfg_df_style"_s))
        globals.insert(u"cfg_df_style"_s, site.folder.style);
    globals.insert(u"cfg_templets_dir"_s, cmspath + u"/templets"_s);
    globals.insert(u"cfg_templeturl"_s, mainsite + cmspath + u"/templets"_s);
    globals.insert(u"cfg_templets_skin"_s, mainsite + cmspath + u"/templets/"_s + globals.value(u"cfg_df_style"_s, u"default"_s));
    globals.insert(u"cfg_cmsurl"_s, mainsite + cmspath);
    globals.insert(u"cfg_plus_dir"_s, cmspath + u"/plus"_s);
    globals.insert(u"cfg_phpurl"_s, mainsite + cmspath + u"/plus"_s);
    globals.insert(u"cfg_mobile_dir"_s, cmspath + u"/m"_s);
    globals.insert(u"cfg_mobileurl"_s, mainsite + cmspath + u"/m"_s);
    globals.insert(u"cfg_data_dir"_s, cmspath + u"/data"_s);
    globals.insert(u"cfg_dataurl"_s, mainsite + cmspath + u"/data"_s);
    globals.insert(u"cfg_member_dir"_s, cmspath + u"/member"_s);
    globals.insert(u"cfg_memberurl"_s, mainsite + cmspath + u"/member"_s);
    globals.insert(u"cfg_special"_s, cmspath + u"/special"_s);
    globals.insert(u"cfg_specialurl"_s, mainsite + cmspath + u"/special"_s);
    // These two are set regardless of the site's configuration, replacing any value read above.
    globals.insert(u"cfg_df_ext"_s, u".html"_s);
    globals.insert(u"cfg_df_namerule"_s, u"{typedir}/{Y}/{M}{D}/{aid}.html"_s);
    if (!site.folder.charset.isEmpty())
        globals.insert(u"cfg_soft_lang"_s, site.folder.charset == u"gbk" ? u"gb2312"_s : site.folder.charset);
    return globals;
}

// A row of arctype, with the values the tree walks need read once as numbers: parent from reid,
// top from topid, model from channeltype, and hidden only when ishidden is exactly "1".
struct Column {
    int id = 0;
    int parent = 0;
    int top = 0;
    int sortRank = 0;
    int model = 0;
    bool hidden = false;
    Row row;
};

// One Renderer serves one render. It keeps references to the site, the request, the connection and
// the result, which must outlive it, and its state (current column, fields, autoindex, list total)
// is shared by every tag of the page.
class Renderer {
public:
    Renderer(const Site &site, const RenderRequest &request, QSqlDatabase &db, RenderResult *result)
        : m_site(site), m_request(request), m_db(db), m_result(result), m_globals(globalsOf(site))
    {
        m_charset = result->charset;
        // cfg_cli_time is the site's hours from UTC, 8 when unset, used by every date the page
        // shows.
        m_cliHours = m_globals.value(u"cfg_cli_time"_s, u"8"_s).toDouble();
        m_prefix = site.folder.database.prefix;
        m_mysql = site.folder.database.kind == DatabaseAddress::Kind::MySql;
        // Only a MySQL database whose connection language is latin1 is read as bytes; see
        // columnsOf and text().
        m_binary = m_mysql && site.folder.database.language == u"latin1"_s;
    }

    bool prepare()
    {
        // sysconfig is read only when the site's database was not read beforehand; readSysconfig
        // adds only names the globals lack, so the configuration files keep precedence.
        if (!m_site.database)
            readSysconfig();
        // The columns must be read first: readArchive, position and typeUrl look columns up in
        // m_columns.
        if (!readColumns())
            return false;
        if (m_request.archive > 0 && !readArchive())
            return false;
        // When a column is asked for as well as an archive, the column's row replaces the
        // archive's fields.
        if (m_request.column > 0) {
            const Column *column = m_columns.value(m_request.column);
            if (!column) {
                fail(u"the database has no column %1"_s.arg(m_request.column));
                return false;
            }
            m_fields = column->row;
            m_fields.insert(u"typeid"_s, QString::number(column->id));
            static const QRegularExpression angles(u"[<>]"_s);
            // The title is the column path without links; its angle brackets, such as those of the
            // default " > " symbol, become " / " so the title holds no HTML.
            m_fields.insert(u"title"_s, position(column->id, false).replace(angles, u" / "_s));
            m_fields.insert(u"position"_s, position(column->id, true));
            m_fields.insert(u"typeurl"_s, typeUrl(column->row));
            m_currentColumn = column->id;
        }
        return true;
    }

    // A file's text (the page's, or an included file's when `file` names it), or a block's
    // body read again as a page (file empty, `ownFile` false).
    QString render(const QString &text, int depth = 0, const QString &file = QString(), bool ownFile = true)
    {
        // depth counts how deeply includes and channelartlist bodies are nested; includeFile and
        // renderTag refuse to go past 8.
        QString out;
        const QString savedPlace = m_place;
        qsizetype lineStart = 0;
        int line = 1;
        for (const Piece &piece : splitTemplate(text, TagSpace::Dede, bytes())) {
            // Once a tag has failed, the rest of the page is not rendered and the caller receives
            // an empty text.
            if (!m_result->problem.isEmpty())
                return QString();
            if (!piece.tag) {
                out += piece.text;
                continue;
            }
            // Lines are counted from one tag to the next, so each tag's line costs only the text
            // since the previous tag. A body read again keeps the place of the outer tag.
            if (ownFile) {
                // What is not previewed is named by the line of the file's tag it lies in.
                line += int(QStringView(text).mid(lineStart, piece.tag->start - lineStart).count(u'\n'));
                lineStart = piece.tag->start;
                m_place = file.isEmpty() ? u"line %1"_s.arg(line) : u"line %1 of %2"_s.arg(line).arg(file);
            }
            out += renderTag(*piece.tag, piece.insideHtmlTag, text, depth);
        }
        // Restoring the place means a tag after an include is named by the including file again,
        // not by the included one.
        m_place = savedPlace;
        return out;
    }

    void setPageSize(qint64 size) { m_pageSize = size; }

private:
    // Only "gbk" counts as GBK; any other charset is measured as UTF-8.
    HeaderBytes bytes() const { return m_charset == u"gbk" ? HeaderBytes::Gbk : HeaderBytes::Utf8; }

    void fail(const QString &problem)
    {
        // The first problem wins, so a later failure cannot hide its cause.
        if (m_result->problem.isEmpty())
            m_result->problem = problem;
    }

    // The prefix has been checked in RenderTemplate to hold only letters, digits and "_", so it
    // can be pasted into SQL text.
    QString table(const QString &name) const { return m_prefix + name; }

    // What a query selects of a table: "alias.*", or, where texts come back as the bytes of
    // another charset (a latin1 database), each column as bytes under its own name.
    QString columnsOf(const QString &tableName, const QString &alias)
    {
        const QString star = alias.isEmpty() ? u"*"_s : alias + u".*"_s;
        if (!m_binary)
            return star;
        auto found = m_columnLists.constFind(tableName);
        if (found == m_columnLists.constEnd()) {
            QSqlQuery query(m_db);
            QStringList names;
            if (query.exec(u"SELECT * FROM %1 LIMIT 0"_s.arg(tableName))) {
                const QSqlRecord record = query.record();
                for (int i = 0; i < record.count(); ++i)
                    names.append(record.fieldName(i));
            }
            found = m_columnLists.insert(tableName, names);
        }
        if (found->isEmpty())
            return star;
        QStringList list;
        const QString prefix = alias.isEmpty() ? QString() : alias + u'.';
        for (const QString &name : *found)
            list.append(u"CAST(%1`%2` AS BINARY) AS `%2`"_s.arg(prefix, name));
        return list.join(u", "_s);
    }

    QString textColumn(const QString &expression) const
    {
        return m_binary ? u"CAST(%1 AS BINARY)"_s.arg(expression) : expression;
    }

    // A failed SELECT: a missing table, or another error, said once.
    void queryFailed(const QSqlQuery &query, const QString &name)
    {
        // Error 1146 is MySQL's code for a missing table, and "no such table" is SQLite's message
        // for it; every other error is reported with the server's text.
        const QSqlError error = query.lastError();
        const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
        if (error.nativeErrorCode() == u"1146" || text.contains(u"no such table"_s, Qt::CaseInsensitive))
            fail(u"the table %1 is missing from the database %2"_s.arg(table(name), m_site.folder.database.name));
        else
            fail(u"reading the table %1 failed: %2"_s.arg(table(name), text.trimmed()));
    }

    QString text(const QVariant &value) const
    {
        if (value.isNull())
            return QString();
        // Bytes are decoded as GBK on a GBK site. Otherwise they are decoded as UTF-8, falling
        // back to GBK when they are not valid UTF-8.
        if (value.typeId() == QMetaType::QByteArray) {
            const QByteArray raw = value.toByteArray();
            if (m_charset == u"gbk")
                return decodeGbk(raw);
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            QString decoded = utf8.decode(raw);
            return utf8.hasError() ? decodeGbk(raw) : decoded;
        }
        return value.toString();
    }

    Row rowOf(const QSqlQuery &query) const
    {
        Row row;
        const QSqlRecord record = query.record();
        // Column names are lower-cased, so a field tag finds "typeid" however the table spells it.
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i).toLower(), text(query.value(i)));
        return row;
    }

    // The sysconfig table's cfg_ values, under data/config.cache.inc.php's, when the site's
    // database was not read beforehand. A site without the table is no failure.
    void readSysconfig()
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        // A failed prepare or exec just leaves the globals as they are.
        if (!query.prepare(u"SELECT %1, %2 FROM %3"_s.arg(textColumn(u"varname"_s), textColumn(u"value"_s), table(u"sysconfig"_s))) || !query.exec())
            return;
        while (query.next()) {
            const QString name = text(query.value(0));
            if (!m_globals.contains(name))
                m_globals.insert(name, text(query.value(1)));
        }
    }

    bool readColumns()
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        // Without arctype nothing can be rendered, so this is the one query whose failure ends the
        // render here.
        if (!query.prepare(u"SELECT %1 FROM %2"_s.arg(columnsOf(table(u"arctype"_s), QString()), table(u"arctype"_s))) || !query.exec()) {
            queryFailed(query, u"arctype"_s);
            return false;
        }
        while (query.next()) {
            Column column;
            column.row = rowOf(query);
            column.id = column.row.value(u"id"_s).toInt();
            column.parent = column.row.value(u"reid"_s).toInt();
            column.top = column.row.value(u"topid"_s).toInt();
            column.sortRank = column.row.value(u"sortrank"_s).toInt();
            column.model = column.row.value(u"channeltype"_s).toInt();
            column.hidden = column.row.value(u"ishidden"_s) == u"1";
            m_order.append(column.id);
            m_store.insert(column.id, column);
        }
        // The pointers are taken only once m_store is complete, because inserting into a QHash can
        // move its values. m_store is not changed afterwards, so the pointers stay valid for the
        // Renderer's life.
        for (auto it = m_store.cbegin(); it != m_store.cend(); ++it)
            m_columns.insert(it.key(), &it.value());
        // Tree order: by sortrank, then by id. Ranks 5 (id 3), 5 (id 1) and 1 (id 7) give 7, 1, 3.
        // Every id comes from m_store, so both lookups succeed.
        std::sort(m_order.begin(), m_order.end(), [this](int a, int b) {
            const Column *x = m_columns.value(a);
            const Column *y = m_columns.value(b);
            return x->sortRank != y->sortRank ? x->sortRank < y->sortRank : a < b;
        });
        return true;
    }

    bool readArchive()
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.prepare(u"SELECT %1 FROM %2 WHERE id = ?"_s.arg(columnsOf(table(u"archives"_s), QString()), table(u"archives"_s)))) {
            queryFailed(query, u"archives"_s);
            return false;
        }
        query.addBindValue(m_request.archive);
        if (!query.exec()) {
            queryFailed(query, u"archives"_s);
            return false;
        }
        if (!query.next()) {
            fail(u"the database has no archive %1"_s.arg(m_request.archive));
            return false;
        }
        m_fields = rowOf(query);
        const int typeId = m_fields.value(u"typeid"_s).toInt();
        m_currentColumn = typeId;
        if (const Column *column = m_columns.value(typeId)) {
            // The column's naming fields are copied into the archive's fields so that fileUrl and
            // typeUrl can build links from this one row.
            for (const QString &key : {u"typename"_s, u"typedir"_s, u"namerule"_s, u"namerule2"_s, u"isdefault"_s,
                                       u"defaultname"_s, u"ispart"_s, u"moresite"_s, u"siteurl"_s, u"sitepath"_s})
                m_fields.insert(key, column->row.value(key));
            m_fields.insert(u"typeurl"_s, typeUrl(column->row));
            m_fields.insert(u"position"_s, position(column->id, true));
            // The model's addon table is taken from the site's database structure when that was
            // read, otherwise looked up in channeltype.
            if (const SiteModel *model = m_site.database ? m_site.database->structure.model(column->model) : nullptr)
                readAddTable(model->addTable);
            else
                readAddTable(addTableOf(column->model));
        }
        m_fields.insert(u"arcurl"_s, fileUrl(m_fields));
        for (const char *name : {"phpurl", "templeturl", "memberurl"})
            m_fields.insert(QString::fromLatin1(name), m_globals.value(u"cfg_"_s + QString::fromLatin1(name)));
        const qint64 good = phpInt(m_fields.value(u"goodpost"_s));
        const qint64 bad = phpInt(m_fields.value(u"badpost"_s));
        // DedeCMS: number_format(good / (good + bad), 3) * 100, and 100 less that.
        const double share = good + bad == 0 ? 0 : std::round(double(good) / double(good + bad) * 1000) / 10;
        m_fields.insert(u"goodper"_s, QString::number(share));
        m_fields.insert(u"badper"_s, QString::number(good + bad == 0 ? 0 : 100 - share));
        // readAddTable and the lookups above do not call fail, so this reports only a problem
        // already recorded.
        return m_result->problem.isEmpty();
    }

    QString addTableOf(int model)
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.prepare(u"SELECT %1 FROM %2 WHERE id = ?"_s.arg(textColumn(u"addtable"_s), table(u"channeltype"_s))))
            return QString();
        query.addBindValue(model);
        if (!query.exec() || !query.next())
            return QString();
        // Any failure gives an empty name, which readAddTable and the addfields handling then
        // reject as no plain name.
        return text(query.value(0)).trimmed();
    }

    static bool plainName(const QString &name)
    {
        // Table and field names are pasted into SQL text, so only letters, digits and "_" are
        // accepted.
        static const QRegularExpression plain(u"^[A-Za-z0-9_]+$"_s);
        return plain.match(name).hasMatch();
    }

    void readAddTable(QString addTable)
    {
        // "#@__" in a model's table name stands for the table prefix.
        addTable.replace(u"#@__"_s, m_prefix);
        if (!plainName(addTable))
            return;
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.prepare(u"SELECT %1 FROM %2 WHERE aid = ?"_s.arg(columnsOf(addTable, QString()), addTable)))
            return;
        query.addBindValue(m_request.archive);
        if (!query.exec() || !query.next())
            return;
        const Row extra = rowOf(query);
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            if (it.key() != u"aid"_s && it.key() != u"typeid"_s)
                m_fields.insert(it.key(), it.value());
    }

    // The column's place, from the home page down: links (each followed by cfg_list_symbol),
    // or the names alone joined by it.
    QString position(int id, bool links) const
    {
        const QString symbol = m_globals.value(u"cfg_list_symbol"_s, u" > "_s);
        QStringList parts;
        QList<int> seen;
        // seen stops the walk if the reid links loop back on themselves; the walk also ends at a
        // column missing from the table.
        for (const Column *column = m_columns.value(id); column && !seen.contains(column->id); column = m_columns.value(column->parent)) {
            seen.append(column->id);
            parts.prepend(links ? u"<a href='%1'>%2</a>"_s.arg(typeUrl(column->row), column->row.value(u"typename"_s))
                                : column->row.value(u"typename"_s));
        }
        if (!links)
            return parts.join(symbol);
        const QString home = u"<a href='%1'>%2</a>"_s.arg(m_globals.value(u"cfg_basehost"_s) + m_globals.value(u"cfg_indexurl"_s),
                                                          m_globals.value(u"cfg_indexname"_s));
        // The links form begins with the home link and ends with the symbol: with symbol " > " it
        // gives "<a…>Home</a> > <a…>News</a> > <a…>Sports</a> > ".
        return home + symbol + parts.join(symbol) + symbol;
    }

    // DedeCMS's GetSonIds: the column and all below it, in the order of the tree.
    QList<int> sonIds(int id) const
    {
        // Breadth first: the column, then its children, then theirs, each level in m_order. If 1
        // has children 2 and 3 and 2 has 4, the result is 1, 2, 3, 4.
        QList<int> ids{id};
        for (qsizetype i = 0; i < ids.size(); ++i)
            for (int other : m_order)
                if (const Column *column = m_columns.value(other); column && column->parent == ids[i] && !ids.contains(other))
                    ids.append(other);
        return ids;
    }

    QString typedir(QString dir) const
    {
        static const QRegularExpression remote(u"^http:|^ftp:"_s, QRegularExpression::CaseInsensitiveOption);
        // A directory on another server is used as written.
        if (remote.match(dir).hasMatch())
            return dir;
        dir.replace(u"{cmspath}"_s, m_globals.value(u"cfg_cmspath"_s));
        static const QRegularExpression slashes(u"/+"_s);
        // With cfg_cmspath "/cms/", "{cmspath}/a//b" becomes "/cms//a//b" and then "/cms/a/b".
        dir.replace(slashes, u"/"_s);
        return dir;
    }

    QString multiSite(QString url, const Row &row, bool typeUrl) const
    {
        // Links get a site URL only on a multi-site setup; otherwise they stay paths.
        if (m_globals.value(u"cfg_multi_site"_s) != u"Y")
            return url;
        QString siteUrl = row.value(u"siteurl"_s);
        if (siteUrl.isEmpty())
            siteUrl = m_globals.value(u"cfg_basehost"_s);
        // A column on its own site has its site path cut from the front of the link before its
        // site URL goes in front.
        if (row.value(u"moresite"_s) == u"1") {
            const QString path = typedir(row.value(u"sitepath"_s));
            if (!path.isEmpty() && url.startsWith(path))
                url = url.mid(path.size());
        }
        static const QRegularExpression http(u"^http://"_s);
        static const QRegularExpression httpAnywhere(u"http:"_s);
        if (!(typeUrl ? http : httpAnywhere).match(url).hasMatch())
            url = siteUrl + url;
        return url;
    }

    // DedeCMS's GetTypeUrl for a column's row.
    QString typeUrl(const Row &row) const
    {
        const QString dir = typedir(row.value(u"typedir"_s));
        const QString isDefault = row.value(u"isdefault"_s);
        const QString part = row.value(u"ispart"_s);
        QString url;
        // isdefault -1 makes a dynamic list page. ispart 2 makes a jump column whose typedir is
        // the link itself, returned before the multi-site handling. When both isdefault and ispart
        // are empty, namerule2 is filled for page 1: "{typedir}/list_{tid}_{page}.html" with tid 5
        // and typedir "/a/news" gives "/a/news/list_5_1.html".
        if (isDefault == u"-1")
            url = m_globals.value(u"cfg_phpurl"_s) + u"/list.php?tid="_s + row.value(u"id"_s);
        else if (part == u"2")
            return dir;
        else if (phpEmpty(isDefault) && phpEmpty(part)) {
            url = row.value(u"namerule2"_s);
            url.replace(u"{page}"_s, u"1"_s).replace(u"{tid}"_s, row.value(u"id"_s)).replace(u"{typedir}"_s, dir);
        } else if (m_globals.value(u"cfg_typedir_df"_s) == u"N" || phpEmpty(isDefault)) {
            url = dir + u'/' + row.value(u"defaultname"_s);
        } else {
            url = dir + u'/';
        }
        static const QRegularExpression http(u"^http://"_s);
        static const QRegularExpression slashes(u"/+"_s);
        if (!http.match(url).hasMatch())
            url.replace(slashes, u"/"_s);
        return multiSite(url, row, true);
    }

    // DedeCMS's GetFileUrl for an archive's row joined with its column's.
    QString fileUrl(const Row &row) const
    {
        QString rule = row.value(u"namerule"_s);
        QString typeId = row.value(u"typeid"_s);
        // An archive whose column has no name rule is linked as a special page, and typeid -1
        // keeps it from counting as having no column.
        if (rule.isEmpty()) {
            rule = m_globals.value(u"cfg_special"_s) + u"/arc-{aid}.html"_s;
            typeId = u"-1"_s;
        }
        const QString aid = row.value(u"id"_s);
        QString url;
        // Archives DedeCMS does not write as files (ranked, not made, without a column, or sold
        // for money) link to view.php, or to the rewritten view-ID-1.html when cfg_rewrite is Y.
        if (phpInt(row.value(u"arcrank"_s)) != 0 || phpInt(row.value(u"ismake"_s)) == -1 || phpInt(typeId) == 0
            || row.value(u"money"_s).toDouble() > 0) {
            url = m_globals.value(u"cfg_rewrite"_s) == u"Y" ? m_globals.value(u"cfg_plus_dir"_s) + u"/view-"_s + aid + u"-1.html"_s
                                                             : m_globals.value(u"cfg_phpurl"_s) + u"/view.php?aid="_s + aid;
        } else {
            QString dir = typedir(row.value(u"typedir"_s));
            // The rule is lower-cased so that {Y}, {M} and {D} match, before a custom file name
            // replaces the rule's last part, so that name keeps its case.
            rule = rule.toLower();
            if (row.value(u"typedir"_s).isEmpty())
                dir = m_globals.value(u"cfg_cmspath"_s) + m_globals.value(u"cfg_arcdir"_s);
            const QString date = dateMk(row.value(u"senddate"_s));
            const QStringList ymd = date.split(u'-');
            const QString filename = row.value(u"filename"_s);
            if (!filename.isEmpty()) {
                const qsizetype slash = rule.lastIndexOf(u'/');
                rule = (slash < 0 ? u"."_s : rule.left(slash)) + u'/' + filename + u".html"_s;
            }
            // With the rule "{typedir}/{aid}.html", typedir "/a/news" and aid 42, the link is
            // "/a/news/42.html"; leading slashes are then cut to one.
            rule.replace(u"{typedir}"_s, dir)
                .replace(u"{y}"_s, ymd.value(0))
                .replace(u"{m}"_s, ymd.value(1))
                .replace(u"{d}"_s, ymd.value(2))
                .replace(u"{timestamp}"_s, row.value(u"senddate"_s))
                .replace(u"{aid}"_s, aid);
            while (rule.startsWith(u'/'))
                rule.remove(0, 1);
            url = u'/' + rule;
            if (url.contains(u"index.html"_s) && m_globals.value(u"cfg_arc_dirname"_s) == u"Y")
                url.replace(u"index.html"_s, QString());
        }
        return multiSite(url, row, false);
    }

    QString dateMk(const QString &time) const
    {
        // A zero time is shown as DedeCMS's "not yet" text, not as the epoch.
        if (time == u"0")
            return u"暂无"_s;
        return FormatPhpDate(u"Y-m-d"_s, phpInt(time), m_cliHours);
    }

    // A not-previewed piece: nothing inside an HTML tag, a visible mark elsewhere; named once.
    QString notPreviewed(const QString &what, bool inAttribute, const QString &source, qsizetype offset)
    {
        Q_UNUSED(source);
        Q_UNUSED(offset);
        // Each kind of piece is listed once per place, however often it appears there.
        const QString line = u"%1 (%2)"_s.arg(what, m_place);
        if (!m_result->notPreviewed.contains(line))
            m_result->notPreviewed.append(line);
        // Inside an HTML attribute the piece becomes nothing, so no markup ends up in the
        // attribute's value; elsewhere the mark is HTML-escaped.
        return inAttribute ? QString() : u"[not previewed: %1]"_s.arg(htmlSpecialChars(what));
    }

    // function="…" applied to a value. Empty result or "0" gives "". `ok` false when not run.
    QString applyFunction(const QString &call, const QString &value, bool *ok)
    {
        *ok = true;
        // A call must be one name followed by parentheses; anything more, such as "a(b)(c)" or a
        // trailing ";", does not match and is not run.
        static const QRegularExpression shape(u"^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*\\((.*)\\)\\s*$"_s,
                                              QRegularExpression::DotMatchesEverythingOption);
        const auto match = shape.match(call);
        if (!match.hasMatch()) {
            *ok = false;
            return QString();
        }
        const QString name = match.captured(1).toLower();
        QStringList args;
        {
            const QString inner = match.captured(2);
            QString current;
            QChar quote;
            bool any = false;
            // Arguments are split at commas outside quotes. Quoted text is kept with a backslash
            // escaping the next character, while unquoted whitespace is dropped: "cn_substr(@me,
            // 20)" gives "@me" and "20".
            for (qsizetype i = 0; i < inner.size(); ++i) {
                const QChar c = inner[i];
                if (!quote.isNull()) {
                    if (c == u'\\' && i + 1 < inner.size()) {
                        current += inner[++i];
                    } else if (c == quote) {
                        quote = QChar();
                    } else {
                        current += c;
                    }
                    continue;
                }
                if (c == u'\'' || c == u'"') {
                    quote = c;
                    any = true;
                } else if (c == u',') {
                    args.append(current);
                    current.clear();
                    any = false;
                } else if (!c.isSpace()) {
                    current += c;
                    any = true;
                }
            }
            // A last argument is added when anything was seen, or after a comma: "f()" has no
            // arguments, "f('')" has one empty one and "f(a,)" has "a" and "".
            if (any || !current.isEmpty() || !args.isEmpty())
                args.append(current);
            // "@me" stands for the tag's value. An argument holding "$" or "(" would need a PHP
            // variable or a nested call, so the function is not run at all.
            for (QString &arg : args)
                if (arg == u"@me")
                    arg = value;
                else if (arg.contains(u'$') || arg.contains(u'(')) {
                    *ok = false;
                    return QString();
                }
        }
        const auto arg = [&args](qsizetype i, const QString &fallback = QString()) { return i < args.size() ? args[i] : fallback; };
        QString out;
        if (name == u"html2text")
            out = html2Text(arg(0));
        else if (name == u"mydate")
            out = FormatPhpDate(arg(0).isEmpty() ? u"Y-m-d H:i:s"_s : arg(0), phpInt(arg(1)), m_cliHours);
        else if (name == u"date")
            out = FormatPhpDate(arg(0), args.size() > 1 ? phpInt(arg(1)) : QDateTime::currentSecsSinceEpoch(), m_cliHours);
        else if (name == u"getdatetimemk")
            out = FormatPhpDate(u"Y-m-d H:i:s"_s, phpInt(arg(0)), m_cliHours);
        else if (name == u"getdatemk")
            out = dateMk(arg(0));
        else if (name == u"cn_substr" || name == u"cn_substrr")
            out = CutLikeDedeCms(arg(0), int(phpInt(arg(1))), m_charset);
        else if (name == u"htmlspecialchars")
            out = htmlSpecialChars(arg(0));
        else if (name == u"trim")
            out = arg(0).trimmed();
        else if (name == u"strtolower")
            out = arg(0).toLower();
        else if (name == u"strtoupper")
            out = arg(0).toUpper();
        else if (name == u"intval")
            out = QString::number(phpInt(arg(0)));
        else if (name == u"str_replace")
            out = QString(arg(2)).replace(arg(0), arg(1));
        else {
            *ok = false;
            return QString();
        }
        return phpEmpty(out) ? QString() : out;
    }

    // A tag's value after its function= and runphp: what the page shows.
    QString finish(const Tag &tag, const QString &value, bool inAttribute, const QString &source)
    {
        // runphp takes precedence over function=, as the PHP code would produce the value.
        if (tag.attribute(u"runphp"_s).toLower() == u"yes")
            return notPreviewed(u"runphp on %1"_s.arg(tag.name), inAttribute, source, tag.start);
        const QString function = tag.attribute(u"function"_s);
        if (function.isEmpty())
            return value;
        bool ok = false;
        const QString out = applyFunction(function, value, &ok);
        if (!ok)
            return notPreviewed(u"function=\"%1\""_s.arg(function), inAttribute, source, tag.start);
        return out;
    }

    QString includeFile(const Tag &tag, int depth)
    {
        // depth over 8 ends an include chain, so a file including itself stops after nine levels.
        // A name holding ".." is refused, so only files below the two folders searched are read.
        // Any refusal renders nothing and adds no mark.
        QString name = tag.attribute(u"filename"_s, tag.attribute(u"file"_s));
        if (name.isEmpty() || depth > 8 || name.contains(u".."_s))
            return QString();
        QStringList places;
        if (!m_site.folder.templateFolder.isEmpty())
            places.append(QDir(m_site.folder.templateFolder).filePath(name));
        if (!m_request.templatePath.isEmpty())
            places.append(QFileInfo(m_request.templatePath).dir().filePath(name));
        // The site's template folder is searched before the template's own folder. A file that
        // does not decode in the page's charset is skipped for the next place.
        for (const QString &path : places) {
            QFile file(path);
            if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
                continue;
            const std::optional<QString> included = DecodeTemplate(file.read(kLargestSiteFile), m_charset);
            if (included)
                return render(*included, depth + 1, name);
        }
        return QString();
    }

    // The fields of an archive's row as arclist and list give them.
    Row archiveFields(Row row, const Tag &tag, int titleLength, int infoLength, bool listBold)
    {
        // A row whose column is missing gets empty naming fields, so fileUrl and typeUrl still
        // find the keys they read.
        if (const Column *column = m_columns.value(row.value(u"typeid"_s).toInt())) {
            for (const QString &key : {u"typedir"_s, u"typename"_s, u"corank"_s, u"isdefault"_s, u"defaultname"_s, u"namerule"_s,
                                       u"namerule2"_s, u"ispart"_s, u"moresite"_s, u"siteurl"_s, u"sitepath"_s})
                row.insert(key, column->row.value(key));
        } else {
            for (const QString &key : {u"typedir"_s, u"typename"_s, u"namerule"_s, u"namerule2"_s})
                row.insert(key, QString());
        }
        row.insert(u"info"_s, CutLikeDedeCms(row.value(u"description"_s), infoLength, m_charset));
        row.insert(u"infos"_s, row.value(u"info"_s));
        // The column's rank applies only to an archive that has none of its own.
        if (phpInt(row.value(u"corank"_s)) > 0 && phpInt(row.value(u"arcrank"_s)) == 0)
            row.insert(u"arcrank"_s, row.value(u"corank"_s));
        row.insert(u"arcurl"_s, fileUrl(row));
        row.insert(u"filename"_s, row.value(u"arcurl"_s));
        // typeUrl reads id as the column's id, while this row's id is the archive's, so a copy
        // carries typeid in id.
        Row typeRow = row;
        typeRow.insert(u"id"_s, row.value(u"typeid"_s));
        row.insert(u"typeurl"_s, typeUrl(typeRow));
        QString litpic = row.value(u"litpic"_s);
        if (litpic == u"-" || litpic.isEmpty())
            litpic = m_globals.value(u"cfg_cmspath"_s) + u"/images/defaultpic.gif"_s;
        static const QRegularExpression http(u"^http://"_s, QRegularExpression::CaseInsensitiveOption);
        // A relative picture gets the main site in front on a multi-site setup.
        if (!http.match(litpic).hasMatch() && m_globals.value(u"cfg_multi_site"_s) == u"Y")
            litpic = m_globals.value(u"cfg_mainsite"_s) + litpic;
        row.insert(u"litpic"_s, litpic);
        row.insert(u"picname"_s, litpic);
        row.insert(u"stime"_s, dateMk(row.value(u"pubdate"_s)));
        row.insert(u"typelink"_s, u"<a href='%1'>%2</a>"_s.arg(row.value(u"typeurl"_s), row.value(u"typename"_s)));
        const QString width = tag.attribute(u"imgwidth"_s);
        const QString height = tag.attribute(u"imgheight"_s);
        static const QRegularExpression altChars(u"['><]"_s);
        row.insert(u"image"_s, u"<img src='%1' border='0' width='%2' height='%3' alt='%4'>"_s.arg(
                                  litpic, phpEmpty(width) ? u"120"_s : width, phpEmpty(height) ? u"120"_s : height,
                                  QString(row.value(u"title"_s)).remove(altChars)));
        row.insert(u"imglink"_s, u"<a href='%1'>%2</a>"_s.arg(row.value(u"arcurl"_s), row.value(u"image"_s)));
        row.insert(u"fulltitle"_s, row.value(u"title"_s));
        // fulltitle keeps the whole title; title is cut to titlelen, coloured and made bold, and
        // textlink uses that decorated title.
        QString title = CutLikeDedeCms(row.value(u"title"_s), titleLength, m_charset);
        if (!row.value(u"color"_s).isEmpty())
            title = u"<font color='%1'>%2</font>"_s.arg(row.value(u"color"_s), title);
        // arclist makes flag b bold; a list page makes flag c bold, in <b>.
        if (row.value(u"flag"_s).contains(listBold ? u'c' : u'b'))
            title = (listBold ? u"<b>%1</b>"_s : u"<strong>%1</strong>"_s).arg(title);
        row.insert(u"title"_s, title);
        row.insert(u"textlink"_s, u"<a href='%1'>%2</a>"_s.arg(row.value(u"arcurl"_s), title));
        row.insert(u"plusurl"_s, m_globals.value(u"cfg_phpurl"_s));
        row.insert(u"phpurl"_s, m_globals.value(u"cfg_phpurl"_s));
        row.insert(u"memberurl"_s, m_globals.value(u"cfg_memberurl"_s));
        row.insert(u"templeturl"_s, m_globals.value(u"cfg_templeturl"_s));
        return row;
    }

    // One row of a block's body: its [field:…] tags filled from the row.
    QString fillRow(const QList<Piece> &pieces, const Row &row, const QString &body)
    {
        QString out;
        for (const Piece &piece : pieces) {
            if (!piece.tag) {
                out += piece.text;
                continue;
            }
            const Tag &field = *piece.tag;
            QString value;
            // global.autoindex is the number of the row being filled, counted from 1.
            if (field.name.startsWith(u"global."_s))
                value = field.name == u"global.autoindex"_s ? QString::number(m_autoIndex) : m_globals.value(field.name.mid(7));
            else if (field.name == u"global"_s)
                value = m_globals.value(field.attribute(u"name"_s));
            else if (field.name == u"array"_s)
                value = u"Array"_s;
            else
                value = row.value(field.name);
            out += finish(field, value, piece.insideHtmlTag, body);
        }
        return out;
    }

    QString flagClause(bool present) const
    {
        // FIND_IN_SET matches one item of a comma list. SQLite has no such function, so the list
        // and the flag are wrapped in commas: with flag "c,h", ",c,h," holds ",h," but not ",ch,".
        if (m_mysql)
            return present ? u"FIND_IN_SET(?, arc.flag) > 0"_s : u"FIND_IN_SET(?, arc.flag) < 1"_s;
        return present ? u"instr(',' || arc.flag || ',', ',' || ? || ',') > 0"_s
                       : u"instr(',' || arc.flag || ',', ',' || ? || ',') = 0"_s;
    }

    // The list holds numbers alone, so it can be pasted into SQL text.
    static QString idList(const QList<int> &ids)
    {
        QStringList parts;
        for (int id : ids)
            parts.append(QString::number(id));
        return parts.join(u',');
    }

    QList<int> idsOf(const QString &csv) const
    {
        QList<int> ids;
        // "3, 5,x,3" gives 3 and 5: each part is read as PHP would, and 0 and repeats are left
        // out.
        for (const QString &part : csv.split(u',', Qt::SkipEmptyParts))
            if (const qint64 id = phpInt(part); id != 0 && !ids.contains(int(id)))
                ids.append(int(id));
        return ids;
    }

    QString arclist(const Tag &tag, const QString &source)
    {
        // An alias such as titlelength wins when it holds a value; "" or "0" gives the default.
        const auto number = [&tag](const QString &key, const QString &alias, int fallback) {
            const QString value = !alias.isEmpty() && !tag.attribute(alias).isEmpty() ? tag.attribute(alias) : tag.attribute(key);
            return phpEmpty(value) ? fallback : int(phpInt(value));
        };
        int line = number(u"row"_s, QString(), 10);
        const int titleLength = number(u"titlelen"_s, u"titlelength"_s, 30);
        const int infoLength = number(u"infolen"_s, u"infolength"_s, 160);
        QString orderBy = tag.attribute(u"orderby"_s, tag.attribute(u"sort"_s)).toLower();
        QString orderWay = tag.attribute(u"orderway"_s).toLower();
        orderWay = orderWay == u"asc"_s ? u"ASC"_s : u"DESC"_s;
        QString typeId = tag.attribute(u"typeid"_s);
        if (phpEmpty(typeId) && m_currentColumn > 0)
            typeId = QString::number(m_currentColumn);
        QString att = tag.has(u"att"_s) ? tag.attribute(u"att"_s) : tag.attribute(u"flag"_s);
        // The old att numbers stand for flags: 1 for h and 3 for f; 0 for none.
        if (att == u"0")
            att.clear();
        else if (att == u"3")
            att = u"f"_s;
        else if (att == u"1")
            att = u"h"_s;
        QString listType = tag.attribute(u"type"_s);
        if (tag.name == u"imglist"_s || tag.name == u"imginfolist"_s)
            listType = u"image"_s;
        else if (tag.name == u"coolart"_s)
            listType = u"commend"_s;
        else if (tag.name == u"hotart"_s && orderBy.isEmpty())
            orderBy = u"click"_s;

        QStringList where;
        QVariantList binds;
        // subday counts back whole days from today's midnight UTC: subday 7 keeps archives sent
        // after that midnight less 604,800 seconds.
        if (const int subday = number(u"subday"_s, QString(), 0); subday > 0) {
            const qint64 today = QDateTime::currentSecsSinceEpoch() / 86400 * 86400;
            where.append(u"arc.senddate > ?"_s);
            binds.append(today - qint64(subday) * 86400);
        }
        QString keyword = tag.attribute(u"keyword"_s).trimmed();
        if (!keyword.isEmpty()) {
            // Commas become regular-expression alternatives, with leading and trailing ones
            // trimmed: "a,b," gives "a|b". SQLite has REGEXP through the QSQLITE_ENABLE_REGEXP
            // option set when connecting.
            keyword.replace(u',', u'|');
            while (keyword.startsWith(u'|'))
                keyword.remove(0, 1);
            while (keyword.endsWith(u'|'))
                keyword.chop(1);
            where.append(m_mysql ? u"CONCAT(arc.title, arc.keywords) REGEXP ?"_s : u"(arc.title || arc.keywords) REGEXP ?"_s);
            binds.append(keyword);
        }
        if (listType.contains(u"commend"_s, Qt::CaseInsensitive)) {
            where.append(flagClause(true));
            binds.append(u"c"_s);
        }
        if (listType.contains(u"image"_s, Qt::CaseInsensitive)) {
            where.append(flagClause(true));
            binds.append(u"p"_s);
        }
        if (!att.isEmpty())
            for (const QString &flag : att.split(u',')) {
                where.append(flagClause(true));
                binds.append(flag);
            }
        if (!phpEmpty(typeId) && typeId != u"top"_s) {
            QList<int> ids;
            // A list of ids takes each listed column, and its children too only when getall is 1
            // or the page has no column; a single id takes the column and all below it.
            if (typeId.contains(u',')) {
                const bool all = tag.attribute(u"getall"_s) == u"1" || m_currentColumn == 0;
                for (int id : idsOf(typeId))
                    for (int son : all ? sonIds(id) : QList<int>{id})
                        if (!ids.contains(son))
                            ids.append(son);
            } else {
                ids = sonIds(int(phpInt(typeId)));
            }
            where.append(u"arc.typeid IN (%1)"_s.arg(idList(ids)));
        }
        if (const QString notTypeId = tag.attribute(u"notypeid"_s); !phpEmpty(notTypeId))
            where.append(u"arc.typeid NOT IN (%1)"_s.arg(idList(sonIds(int(phpInt(notTypeId))))));
        // type='…' naming the topics model sets no channel in DedeCMS (it compares where it
        // means to assign), so channelid alone decides.
        const int channelId = int(phpInt(tag.attribute(u"channelid"_s)));
        if (channelId != 0) {
            where.append(u"arc.channel = ?"_s);
            binds.append(channelId);
        }
        for (const QString &flag : tag.attribute(u"noflag"_s).split(u',', Qt::SkipEmptyParts)) {
            if (flag.trimmed().isEmpty())
                continue;
            where.append(flagClause(false));
            binds.append(flag);
        }
        where.append(u"arc.arcrank > -1"_s);
        // idlist: those archives alone, whatever else the tag says.
        const QList<int> idList = idsOf(tag.attribute(u"idlist"_s));
        // idlist replaces every condition, the rank check included, and its bindings; the LIMIT is
        // left off as well.
        if (!idList.isEmpty())
            where = QStringList{u"arc.id IN (%1)"_s.arg(this->idList(idList))}, binds.clear();

        QString order;
        if (orderBy == u"hot"_s || orderBy == u"click"_s)
            order = u"arc.click "_s + orderWay;
        else if (orderBy == u"id"_s)
            order = u"arc.id "_s + orderWay;
        else if (orderBy == u"near"_s)
            order = u"ABS(arc.id - %1)"_s.arg(m_request.archive);
        else if (orderBy == u"lastpost"_s || orderBy == u"scores"_s || orderBy == u"goodpost"_s || orderBy == u"badpost"_s)
            order = u"arc.%1 %2"_s.arg(orderBy, orderWay);
        else if (orderBy == u"rand"_s)
            order = m_mysql ? u"rand()"_s : u"random()"_s;
        else
            order = u"arc.sortrank "_s + orderWay;

        qint64 offset = 0;
        QString limit = tag.attribute(u"limit"_s);
        // "limit 5,10" gives an offset of 5 and 10 rows; "10" gives 10 rows. A negative offset or
        // row count becomes 0 in the query.
        limit.remove(QRegularExpression(u"limit"_s, QRegularExpression::CaseInsensitiveOption));
        if (!limit.trimmed().isEmpty()) {
            const QStringList parts = limit.split(u',');
            if (parts.size() > 1) {
                offset = phpInt(parts[0]);
                line = int(phpInt(parts[1]));
            } else {
                line = int(phpInt(parts[0]));
            }
        }

        QString addSelect;
        QString addJoin;
        const QString addFields = tag.attribute(u"addfields"_s).trimmed();
        // addfields needs a channelid to know which addon table to read. The LEFT JOIN keeps
        // archives that have no addon row, with those fields empty.
        if (!addFields.isEmpty() && channelId != 0) {
            QString addTable;
            if (const SiteModel *model = m_site.database ? m_site.database->structure.model(channelId) : nullptr)
                addTable = model->addTable;
            else
                addTable = addTableOf(channelId);
            addTable.replace(u"#@__"_s, m_prefix);
            if (plainName(addTable)) {
                for (const QString &field : addFields.split(u',')) {
                    // A field that is not a plain name leaves the whole list unrendered, since it
                    // would be pasted into the query.
                    if (!plainName(field.trimmed()))
                        return notPreviewed(u"addfields=\"%1\""_s.arg(addFields), false, source, tag.start);
                    addSelect += u", "_s + (m_binary ? u"CAST(addf.%1 AS BINARY) AS %1"_s.arg(field.trimmed()) : u"addf."_s + field.trimmed());
                }
                addJoin = u" LEFT JOIN %1 addf ON addf.aid = arc.id"_s.arg(addTable);
            }
        }

        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        QString sql = u"SELECT %1%2 FROM %3 arc%4 WHERE %5 ORDER BY %6"_s.arg(
            columnsOf(table(u"archives"_s), u"arc"_s), addSelect, table(u"archives"_s), addJoin, where.join(u" AND "_s), order);
        if (idList.isEmpty())
            sql += u" LIMIT %1, %2"_s.arg(std::max<qint64>(0, offset)).arg(std::max(0, line));
        if (!query.prepare(sql)) {
            queryFailed(query, u"archives"_s);
            return QString();
        }
        for (const QVariant &value : binds)
            query.addBindValue(value);
        if (!query.exec()) {
            queryFailed(query, u"archives"_s);
            return QString();
        }
        QString body = tag.body.trimmed();
        if (body.isEmpty())
            body = u"<li><a href=\"[field:arcurl/]\">[field:title/]</a></li>"_s;
        const QList<Piece> pieces = splitTemplate(body, TagSpace::Field, bytes());
        // pagesize: the first page's rows in a <div> the site's script pages through.
        const int pageSize = number(u"pagesize"_s, QString(), 0);
        // col: a table of `col` cells a row, as many rows as `row` asks for, filled or not.
        const int columns = std::max(1, number(u"col"_s, QString(), 1));
        QString tableWidth = tag.attribute(u"tablewidth"_s);
        if (tableWidth.isEmpty())
            tableWidth = u"100"_s;
        // Cell widths are rounded up: three columns give (100+2)/3 = 34%.
        const QString cellWidth = QString::number((100 + columns - 1) / columns) + u'%';
        QString out;
        if (pageSize > 0)
            out += u"    <div id='%1'>\r\n"_s.arg(tag.attribute(u"tagid"_s, u"tag"_s));
        if (columns > 1)
            out = u"<table width='%1%' border='0' cellspacing='0' cellpadding='0'>\r\n"_s.arg(tableWidth);
        // autoindex starts again for each list, and the global of the same name follows it row by
        // row.
        m_autoIndex = 0;
        m_globals.insert(u"autoindex"_s, u"0"_s);
        // row counts cells, so row 10 with col 3 gives four table rows. Once the query runs out,
        // the remaining cells are left empty.
        for (int i = 0; i < line; i += columns) {
            if (columns > 1)
                out += u"<tr>\r\n"_s;
            for (int j = 0; j < columns; ++j) {
                if (columns > 1)
                    out += u"    <td width='%1'>\r\n"_s.arg(cellWidth);
                if (query.next()) {
                    const Row row = archiveFields(rowOf(query), tag, titleLength, infoLength, false);
                    ++m_autoIndex;
                    m_globals.insert(u"autoindex"_s, QString::number(m_autoIndex));
                    // Rows beyond pagesize are still read and counted, but only the first page's
                    // rows are shown.
                    if (pageSize <= 0 || m_autoIndex <= pageSize)
                        out += fillRow(pieces, row, body) + u"\r\n"_s;
                }
                if (columns > 1)
                    out += u"    </td>\r\n"_s;
            }
            if (columns > 1)
                out += u"    </tr>\r\n"_s;
        }
        if (columns > 1)
            out += u"    </table>\r\n"_s;
        if (pageSize > 0)
            out += u"    </div>\r\n"_s;
        return out;
    }

    // The list of a list page: the column (and its children of the same model when
    // cfg_list_son is Y), first page.
    QString list(const Tag &tag, const QString &source)
    {
        if (m_currentColumn == 0)
            return notPreviewed(u"{dede:list} without a column (--tid)"_s, false, source, tag.start);
        const Column *current = m_columns.value(m_currentColumn);
        QList<int> ids{m_currentColumn};
        // With cfg_list_son Y, the default, the list covers the column and every column below it
        // of the same model.
        if (m_globals.value(u"cfg_list_son"_s, u"Y"_s) == u"Y") {
            ids.clear();
            for (int id : sonIds(m_currentColumn))
                if (const Column *column = m_columns.value(id); column && (!current || column->model == current->model))
                    ids.append(id);
        }
        // The page size comes from listPageSize, or from a {dede:page} read earlier in the page.
        const int pageSize = std::max(1, int(m_pageSize));
        const QString orderWay = tag.attribute(u"orderway"_s).toLower() == u"asc"_s ? u"ASC"_s : u"DESC"_s;
        const QString orderBy = tag.attribute(u"orderby"_s).toLower();
        QString order;
        if (orderBy == u"senddate"_s || orderBy == u"id"_s)
            order = u"arc.id "_s;
        else if (orderBy == u"hot"_s || orderBy == u"click"_s)
            order = u"arc.click "_s;
        else if (orderBy == u"lastpost"_s)
            order = u"arc.lastpost "_s;
        else if (orderBy == u"weight"_s)
            order = u"arc.weight "_s;
        else
            order = u"arc.sortrank "_s;
        QString typeWhere = u"arc.typeid IN (%1)"_s.arg(idList(ids));
        if (m_globals.value(u"cfg_need_typeid2"_s) == u"Y")
            typeWhere = u"(%1 OR arc.typeid2 IN (%2))"_s.arg(typeWhere, idList(ids));
        QSqlQuery count(m_db);
        count.setForwardOnly(true);
        // The count from arctype's companion table arctiny is what pagelist pages through; when
        // the count fails, the total stays as it was.
        if (count.prepare(u"SELECT COUNT(*) FROM %1 arc WHERE %2 AND arc.arcrank > -1"_s.arg(table(u"arctiny"_s), typeWhere))
            && count.exec() && count.next())
            m_listTotal = count.value(0).toLongLong();
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        const qint64 page = std::max(1, m_request.page);
        // Page 3 with 20 rows a page reads LIMIT 40, 20.
        const QString sql = u"SELECT %1 FROM %2 arc WHERE %3 AND arc.arcrank > -1 ORDER BY %4%5 LIMIT %6, %7"_s.arg(
            columnsOf(table(u"archives"_s), u"arc"_s), table(u"archives"_s), typeWhere, order, orderWay)
                                .arg((page - 1) * pageSize)
                                .arg(pageSize);
        if (!query.prepare(sql) || !query.exec()) {
            queryFailed(query, u"archives"_s);
            return QString();
        }
        const auto number = [&tag](const QString &key, int fallback) {
            const QString value = tag.attribute(key);
            return phpEmpty(value) ? fallback : int(phpInt(value));
        };
        const QString body = tag.body.trimmed();
        const QList<Piece> pieces = splitTemplate(body, TagSpace::Field, bytes());
        QString out;
        m_autoIndex = 0;
        while (query.next()) {
            // A list page cuts titles at 100 and descriptions at 250 unless told otherwise, and
            // makes flag c bold.
            const Row row = archiveFields(rowOf(query), tag, number(u"titlelen"_s, 100), number(u"infolen"_s, 250), true);
            ++m_autoIndex;
            out += fillRow(pieces, row, body);
        }
        return out;
    }

    QString channel(const Tag &tag)
    {
        int typeId = int(phpInt(tag.attribute(u"typeid"_s)));
        int reid = 0;
        int topid = 0;
        // Without a typeid the page's column is used; an unknown typeid leaves no column, so a son
        // list then renders nothing.
        if (typeId == 0) {
            if (const Column *column = m_columns.value(m_currentColumn)) {
                typeId = column->id;
                reid = column->parent;
                topid = column->top;
            }
        } else if (const Column *column = m_columns.value(typeId)) {
            reid = column->parent;
            topid = column->top;
        } else {
            typeId = 0;
        }
        QString type = tag.attribute(u"type"_s, u"son"_s);
        // "sun" is read as son.
        if (type.isEmpty() || type == u"sun"_s)
            type = u"son"_s;
        const QString rowText = tag.attribute(u"row"_s, u"100"_s);
        const int line = phpEmpty(rowText) ? 100 : int(phpInt(rowText));
        // Children are taken in tree order, hidden ones left out, up to row of them.
        const auto childrenOf = [this, line](int parent) {
            QList<const Column *> found;
            for (int id : m_order)
                if (const Column *column = m_columns.value(id); column->parent == parent && !column->hidden && found.size() < line)
                    found.append(column);
            return found;
        };
        QList<const Column *> rows;
        if (type == u"top"_s)
            rows = childrenOf(0);
        else if (type == u"son"_s) {
            if (typeId == 0)
                return QString();
            rows = childrenOf(typeId);
            // A column with no children shows its siblings, if it has a parent.
            if (rows.isEmpty() && reid != 0)
                rows = childrenOf(reid);
        } else if (type == u"self"_s) {
            if (reid == 0)
                return QString();
            rows = childrenOf(reid);
        } else {
            return QString();
        }
        QString body = tag.body.trimmed();
        if (body.isEmpty())
            body = u"<a href='[field:typeurl/]'>[field:typename/]</a> "_s;
        const QList<Piece> pieces = splitTemplate(body, TagSpace::Field, bytes());
        const QString currentStyle = tag.attribute(u"currentstyle"_s);
        QString out;
        m_autoIndex = 0;
        for (const Column *column : rows) {
            Row row = column->row;
            row.insert(u"sonids"_s, QString());
            row.insert(u"rel"_s, QString());
            // Working out the children is skipped unless the body uses a ":rel" field.
            if (body.contains(u":rel"_s)) {
                QList<int> sons = sonIds(column->id);
                sons.removeFirst();
                if (!sons.isEmpty())
                    row.insert(u"rel"_s, u" rel='dropmenu%1'"_s.arg(column->id));
            }
            const QString url = typeUrl(row);
            row.insert(u"typelink"_s, url);
            row.insert(u"typeurl"_s, url);
            // currentstyle marks the column in hand, and on a top list also the top column it lies
            // under. ~rel~, ~id~, ~typelink~ and ~typename~ in it are filled in.
            if ((column->id == typeId || (topid == column->id && type == u"top"_s)) && !currentStyle.isEmpty()) {
                QString text = currentStyle;
                text.replace(u"~rel~"_s, row.value(u"rel"_s))
                    .replace(u"~id~"_s, QString::number(column->id))
                    .replace(u"~typelink~"_s, url)
                    .replace(u"~typename~"_s, row.value(u"typename"_s));
                out += text;
            } else {
                out += fillRow(pieces, row, body);
            }
            ++m_autoIndex;
        }
        return out;
    }

    // Each column's block: the body rendered again as a page of that column.
    QString channelArtList(const Tag &tag, int depth)
    {
        QString typeId = tag.attribute(u"typeid"_s);
        if (phpEmpty(typeId) && m_currentColumn > 0)
            typeId = QString::number(m_currentColumn);
        const QList<int> excluded = idsOf(tag.attribute(u"notypeid"_s));
        const QString rowText = tag.attribute(u"row"_s);
        const int line = phpEmpty(rowText) ? 20 : int(phpInt(rowText));
        QList<const Column *> columns;
        // Without a typeid (or with "top"), the top-level columns that have a model are taken. A
        // list of ids takes those columns; a single id takes its children. Hidden columns, jump
        // columns (ispart 2) and notypeid's ids are skipped, up to row of them (20 by default).
        const bool top = phpEmpty(typeId) || typeId == u"top"_s;
        const QList<int> listed = typeId.contains(u',') ? idsOf(typeId) : QList<int>();
        for (int id : m_order) {
            const Column *column = m_columns.value(id);
            if (column->hidden || column->row.value(u"ispart"_s) == u"2"_s || excluded.contains(id))
                continue;
            const bool wanted = top ? column->parent == 0 && column->model > 0
                                    : listed.isEmpty() ? column->parent == phpInt(typeId) : listed.contains(id);
            if (wanted && columns.size() < line)
                columns.append(column);
        }
        const QString body = tag.body.trimmed();
        const int savedColumn = m_currentColumn;
        const Row savedFields = m_fields;
        QString out;
        int index = 0;
        // Each column's body is rendered as a page of that column, with itemindex and itemparity
        // counting 1, 2, 3 … and 1, 2, 1 …; the page's column and fields are put back afterwards.
        for (const Column *column : columns) {
            ++index;
            m_globals.insert(u"itemindex"_s, QString::number(index));
            m_globals.insert(u"itemparity"_s, index % 2 == 1 ? u"1"_s : u"2"_s);
            m_currentColumn = column->id;
            m_fields = column->row;
            m_fields.insert(u"typeid"_s, QString::number(column->id));
            m_fields.insert(u"typeurl"_s, typeUrl(column->row));
            out += render(body, depth + 1, QString(), false);
        }
        m_currentColumn = savedColumn;
        m_fields = savedFields;
        return out;
    }

    // The name of the archive's editor (dutyadmin), or cfg_df_dutyadmin.
    QString adminName()
    {
        const qint64 duty = phpInt(m_fields.value(u"dutyadmin"_s));
        if (duty != 0) {
            QSqlQuery query(m_db);
            query.setForwardOnly(true);
            if (query.prepare(u"SELECT %1 FROM %2 WHERE id = ?"_s.arg(textColumn(u"uname"_s), table(u"admin"_s)))) {
                query.addBindValue(duty);
                if (query.exec() && query.next())
                    return text(query.value(0));
            }
        }
        // The default name is used when the archive names no editor or the admin table has none
        // with that id.
        return m_globals.value(u"cfg_df_dutyadmin"_s);
    }

    // The archive before and after this one in its column (by id), as links.
    QString preNext(const Tag &tag)
    {
        if (m_request.archive <= 0)
            return QString();
        const auto neighbour = [this](bool before) -> std::optional<Row> {
            QSqlQuery query(m_db);
            query.setForwardOnly(true);
            // Neighbours are the nearest ids below and above within the same column, among
            // archives not hidden by rank; the column's naming fields are added so fileUrl can
            // link them.
            const QString sql = u"SELECT %1 FROM %2 arc WHERE arc.id = (SELECT t.id FROM %3 t WHERE t.id %4 ? AND t.arcrank > -1 "
                                u"AND t.typeid = ? ORDER BY t.id %5 LIMIT 1)"_s
                                    .arg(columnsOf(table(u"archives"_s), u"arc"_s), table(u"archives"_s), table(u"arctiny"_s),
                                         before ? u"<"_s : u">"_s, before ? u"DESC"_s : u"ASC"_s);
            if (!query.prepare(sql)) {
                queryFailed(query, u"arctiny"_s);
                return std::nullopt;
            }
            query.addBindValue(m_request.archive);
            query.addBindValue(phpInt(m_fields.value(u"typeid"_s)));
            if (!query.exec()) {
                queryFailed(query, u"arctiny"_s);
                return std::nullopt;
            }
            if (!query.next())
                return std::nullopt;
            Row row = rowOf(query);
            if (const Column *column = m_columns.value(row.value(u"typeid"_s).toInt()))
                for (const QString &key : {u"typedir"_s, u"namerule"_s, u"namerule2"_s, u"ispart"_s, u"moresite"_s, u"siteurl"_s, u"sitepath"_s})
                    row.insert(key, column->row.value(key));
            return row;
        };
        const std::optional<Row> before = neighbour(true);
        const std::optional<Row> after = neighbour(false);
        const QString pre = before ? u"上一篇：<a href='%1'>%2</a> "_s.arg(fileUrl(*before), before->value(u"title"_s)) : u"上一篇：没有了 "_s;
        const QString next = after ? u"下一篇：<a href='%1'>%2</a> "_s.arg(fileUrl(*after), after->value(u"title"_s)) : u"下一篇：没有了 "_s;
        const QString get = tag.attribute(u"get"_s);
        if (get == u"pre"_s)
            return pre;
        if (get == u"next"_s)
            return next;
        if (get == u"preimg"_s)
            return before ? u"<a href='%1'><img src=\"%2\" alt=\"%3\"/></a> "_s.arg(fileUrl(*before), before->value(u"litpic"_s), before->value(u"title"_s))
                          : u"<img src=\"/templets/default/images/nophoto.jpg\" alt=\"对不起，没有上一图集了！\"/>"_s;
        if (get == u"nextimg"_s)
            return after ? u"<a href='%1'><img src=\"%2\" alt=\"%3\"/></a> "_s.arg(fileUrl(*after), after->value(u"litpic"_s), after->value(u"title"_s))
                         : u"<a href='javascript:void(0)' alt=\"\"><img src=\"/templets/default/images/nophoto.jpg\" alt=\"对不起，没有下一图集了！\"/></a>"_s;
        // Without a get of pre, next, preimg or nextimg, both links are shown, joined by a
        // non-breaking space.
        return pre + u" &nbsp; "_s + next;
    }

    QString type(const Tag &tag)
    {
        int typeId = int(phpInt(tag.attribute(u"typeid"_s)));
        // A typeid of 0 or none means the page's column; with neither, nothing is rendered.
        if (typeId == 0)
            typeId = m_currentColumn;
        const Column *column = m_columns.value(typeId);
        if (!column)
            return QString();
        Row row = column->row;
        const QString url = typeUrl(row);
        row.insert(u"typelink"_s, url);
        row.insert(u"typeurl"_s, url);
        QString body = tag.body.trimmed();
        if (body.isEmpty())
            body = u"<a href=\"[field:typelink/]\">[field:typename/]</a>"_s;
        return fillRow(splitTemplate(body, TagSpace::Field, bytes()), row, body);
    }

    // The page links of a list page's static file, as DedeCMS writes them when it makes the page.
    QString pagelist(const Tag &tag)
    {
        const Column *column = m_columns.value(m_currentColumn);
        if (!column)
            return QString();
        const qint64 pageSize = std::max<qint64>(1, m_pageSize);
        const qint64 total = m_listTotal;
        // Pages are rounded up: 45 archives at 20 a page make 3. The total comes from the list
        // tag, so a pagelist placed before {dede:list} counts no archives.
        const qint64 pages = (total + pageSize - 1) / pageSize;
        if (pages <= 1)
            return u"<li><span class=\"pageinfo\">共 <strong>%1</strong>页<strong>%2</strong>条记录</span></li>\r\n"_s.arg(total > 0 ? 1 : 0).arg(total);
        QString rule = column->row.value(u"namerule2"_s);
        rule.replace(u"{tid}"_s, QString::number(column->id));
        // Only the file name part of the rule is kept, as the pages sit side by side:
        // "{typedir}/list_{tid}_{page}.html" with tid 5 gives "list_5_{page}.html".
        rule = rule.mid(rule.lastIndexOf(u'/') + 1);
        const auto link = [&rule](qint64 n) { return QString(rule).replace(u"{page}"_s, QString::number(n)); };
        QString sizeText = tag.attribute(u"listsize"_s);
        static const QRegularExpression nonDigit(u"[^0-9]"_s);
        // listsize must be digits alone; otherwise 3 pages show on each side of the current one.
        const qint64 size = sizeText.isEmpty() || sizeText.contains(nonDigit) ? 3 : sizeText.toLongLong();
        const QString items = tag.attribute(u"listitem"_s, u"index,end,pre,next,pageno"_s).toLower();
        const qint64 page = std::max(1, m_request.page);
        const QString info = u"<li><span class=\"pageinfo\">共 <strong>%1</strong>页<strong>%2</strong>条</span></li>\r\n"_s.arg(pages).arg(total);
        QString previous;
        QString first = u"<li>首页</li>\r\n"_s;
        if (page != 1) {
            previous = u"<li><a href='%1'>上一页</a></li>\r\n"_s.arg(link(page - 1));
            first = u"<li><a href='%1'>首页</a></li>\r\n"_s.arg(link(1));
        }
        QString next;
        QString last = u"<li>末页</li>\r\n"_s;
        if (page != pages) {
            next = u"<li><a href='%1'>下一页</a></li>\r\n"_s.arg(link(page + 1));
            last = u"<li><a href='%1'>末页</a></li>\r\n"_s.arg(link(pages));
        }
        // The select box widens with the number of pages: 20 pages give 2×12+18 = 42 px, held
        // between 36 and 100.
        const qsizetype optionWidth = std::clamp<qsizetype>(QString::number(pages).size() * 12 + 18, 36, 100);
        QString options = u"<li><select name='sldd' style='width:%1px' onchange='location.href=this.options[this.selectedIndex].value;'>\r\n"_s.arg(optionWidth);
        for (qint64 n = 1; n <= pages; ++n)
            options += u"<option value='%1'%2>%3</option>\r\n"_s.arg(link(n), n == page ? u" selected"_s : QString()).arg(n);
        options += u"</select></li>\r\n"_s;
        QString numbers;
        qint64 from = 1;
        qint64 to = size * 2 + 1;
        // The numbers start at page 1 and run to 2×listsize+1; from that page on they run from
        // listsize before the current page to listsize after it. With listsize 3: page 5 shows
        // 1–7, page 9 shows 6–12.
        if (page >= to) {
            from = page - size;
            to = page + size;
        }
        to = std::min(to, pages);
        for (qint64 n = from; n <= to; ++n)
            numbers += n == page ? u"<li class=\"thisclass\">%1</li>\r\n"_s.arg(n) : u"<li><a href='%1'>%2</a></li>\r\n"_s.arg(link(n)).arg(n);
        QString out;
        // The parts come out in this fixed order whatever the order in listitem.
        if (items.contains(u"index"_s))
            out += first;
        if (items.contains(u"pre"_s))
            out += previous;
        if (items.contains(u"pageno"_s))
            out += numbers;
        if (items.contains(u"next"_s))
            out += next;
        if (items.contains(u"end"_s))
            out += last;
        if (items.contains(u"option"_s))
            out += options;
        if (items.contains(u"info"_s))
            out += info;
        return out;
    }

    QString sqlTag(const Tag &tag, const QString &source, bool inAttribute)
    {
        QString statement = tag.attribute(u"sql"_s);
        statement.replace(u"#@__"_s, m_prefix);
        // The statement is screened before anything reaches the server.
        if (const QString why = WhyNotRunSql(statement); !why.isEmpty())
            return notPreviewed(u"{dede:sql}: %1"_s.arg(why), inAttribute, source, tag.start);
        // "~field~" stands for values DedeCMS fills in from an outer tag.
        if (statement.contains(u'~'))
            return notPreviewed(u"{dede:sql}: ~field~ values are not filled in"_s, inAttribute, source, tag.start);
        QSqlQuery guard(m_db);
        if (m_mysql) {
            // Each server ignores the other's setting, so one of the two calls fails harmlessly;
            // the read-only transaction is required before the query runs.
            guard.exec(u"SET SESSION max_statement_time = 2"_s);      // MariaDB
            guard.exec(u"SET SESSION MAX_EXECUTION_TIME = 2000"_s);   // MySQL
            if (!guard.exec(u"START TRANSACTION READ ONLY"_s))
                return notPreviewed(u"{dede:sql}: the server has no read-only transactions"_s, inAttribute, source, tag.start);
        } else {
            // The SQLite connection is opened read-only; BEGIN only pairs with the ROLLBACK below.
            guard.exec(u"BEGIN"_s);
        }
        QString out;
        {
            // The query lives in its own scope so it is finished before the ROLLBACK.
            QSqlQuery query(m_db);
            query.setForwardOnly(true);
            if (!query.prepare(statement) || !query.exec()) {
                const QSqlError error = query.lastError();
                guard.exec(u"ROLLBACK"_s);
                return notPreviewed(u"{dede:sql}: %1"_s.arg(error.databaseText().trimmed()), inAttribute, source, tag.start);
            }
            // Unlike the other blocks, the body is used untrimmed.
            const QString body = tag.body;
            const QList<Piece> pieces = splitTemplate(body, TagSpace::Field, bytes());
            m_autoIndex = 0;
            while (query.next()) {
                ++m_autoIndex;
                out += fillRow(pieces, rowOf(query), body);
            }
        }
        guard.exec(u"ROLLBACK"_s);
        return out;
    }

    QString renderTag(const Tag &tag, bool inAttribute, const QString &source, int depth)
    {
        const QString &name = tag.name;
        // PHP code is never run.
        if (name == u"php"_s)
            return notPreviewed(u"{dede:php}"_s, inAttribute, source, tag.start);
        if (name.startsWith(u"global."_s) || name == u"global"_s) {
            const QString key = name == u"global"_s ? tag.attribute(u"name"_s) : name.mid(7);
            return finish(tag, m_globals.value(key), inAttribute, source);
        }
        if (name.startsWith(u"field."_s) || name == u"field"_s) {
            // {dede:field name='…'} reads the name given; {dede:field.title} reads the part after
            // "field.".
            const QString key = name == u"field"_s ? tag.attribute(u"name"_s).toLower() : name.mid(6);
            QString value = m_fields.value(key);
            if (key == u"title"_s && m_request.archive > 0)
                value = m_fields.value(u"title"_s);
            return finish(tag, value, inAttribute, source);
        }
        if (name == u"include"_s)
            return includeFile(tag, depth);
        static const QStringList arclistNames{u"arclist"_s, u"artlist"_s, u"likeart"_s, u"hotart"_s, u"imglist"_s,
                                              u"imginfolist"_s, u"coolart"_s, u"specart"_s, u"autolist"_s};
        if (arclistNames.contains(name))
            return finish(tag, arclist(tag, source), inAttribute, source);
        if (name == u"channel"_s)
            return finish(tag, channel(tag), inAttribute, source);
        if (name == u"type"_s)
            return finish(tag, type(tag), inAttribute, source);
        if (name == u"adminname"_s)
            return finish(tag, adminName(), inAttribute, source);
        if (name == u"prenext"_s)
            return finish(tag, preNext(tag), inAttribute, source);
        if (name == u"channelartlist"_s)
            return finish(tag, depth > 8 ? QString() : channelArtList(tag, depth), inAttribute, source);
        if (name == u"list"_s)
            return finish(tag, list(tag, source), inAttribute, source);
        if (name == u"pagelist"_s)
            return finish(tag, pagelist(tag), inAttribute, source);
        // {dede:page} only sets the page size for the tags after it and shows nothing.
        if (name == u"page"_s) {
            if (const QString size = tag.attribute(u"pagesize"_s); !phpEmpty(size))
                m_pageSize = phpInt(size);
            return QString();
        }
        if (name == u"sql"_s)
            return sqlTag(tag, source, inAttribute);
        // A tag with a library in the site's folder is one this code does not reproduce.
        if (m_site.folder.tags.contains(name))
            return notPreviewed(u"{dede:%1}"_s.arg(name), inAttribute, source, tag.start);
        return QString(); // a tag DedeCMS has no library for renders as nothing
    }

    const Site &m_site;
    const RenderRequest &m_request;
    QSqlDatabase &m_db;
    RenderResult *m_result;
    // The site's cfg_ values with DedeCMS's derived ones; autoindex, itemindex and itemparity are
    // also kept here while blocks render.
    Row m_globals;
    // The page's own fields: the archive's row joined with its column's, or a column's row.
    Row m_fields;
    QString m_charset;
    QString m_prefix;
    bool m_mysql = true;
    bool m_binary = false; // texts read as bytes: a latin1 database holding the site's charset
    QHash<QString, QStringList> m_columnLists; // a table's columns, for reading them as bytes
    double m_cliHours = 8;
    // The page's column, 0 when none; channelartlist changes it while each of its bodies renders.
    int m_currentColumn = 0;
    int m_autoIndex = 0;
    QString m_place; // "line 4" or "line 4 of head.htm": the file's tag being rendered
    qint64 m_pageSize = 20;
    // Set by {dede:list} and read by {dede:pagelist}, so the list must come first in the page.
    qint64 m_listTotal = 0;
    // Owns the columns; m_columns points into it and m_order holds their ids in tree order.
    QHash<int, Column> m_store;
    QHash<int, const Column *> m_columns;
    QList<int> m_order;
};

// The page size a list template asks for: pagesize= on its {dede:page} or {dede:list}.
qint64 listPageSize(const QString &text, HeaderBytes bytes)
{
    // The first {dede:page} or {dede:list} with a positive pagesize gives the size, in text order;
    // otherwise 20. It is read before rendering so that a list sees it even if {dede:page} comes
    // later.
    for (const Piece &piece : splitTemplate(text, TagSpace::Dede, bytes))
        if (piece.tag && (piece.tag->name == u"page"_s || piece.tag->name == u"list"_s))
            if (const qint64 size = phpInt(piece.tag->attribute(u"pagesize"_s)); size > 0)
                return size;
    return 20;
}

} // namespace

QString CutLikeDedeCms(const QString &text, int length, const QString &charset)
{
    // On a GBK site the cut counts GBK bytes. A byte above 0x80 starts a two-byte character, and a
    // character is kept only when it fits the length: "中文ab" cut at 3 keeps "中", and cut at 4
    // keeps "中文".
    if (charset == u"gbk") {
        const QByteArray bytes = encodeGbk(text);
        const qsizetype size = bytes.size();
        if (size < 1)
            return QString();
        qsizetype slen = length;
        // A length of 0, or one longer than the text, keeps the whole text.
        if (size < slen || slen == 0)
            slen = size;
        const qsizetype last = slen - 1;
        QByteArray kept;
        QByteArray c;
        for (qsizetype i = 0; i < size; ++i) {
            // Each step appends the character read on the step before, then reads the next; when
            // the byte index reaches the length's last byte, that next character is added only if
            // it fits, and the cut ends.
            kept += c;
            if (static_cast<unsigned char>(bytes[i]) > 0x80) {
                if (size > i + 1)
                    c = bytes.mid(i, 2);
                ++i;
            } else {
                c = bytes.mid(i, 1);
            }
            if (i >= last) {
                if (kept.size() + c.size() <= slen)
                    kept += c;
                break;
            }
        }
        return decodeGbk(kept);
    }
    QString out;
    qsizetype outBytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair counts as one character of 4 UTF-8 bytes.
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView character = QStringView(text).mid(i, width);
        const qsizetype characterBytes = character.toUtf8().size();
        // A character is added while the bytes so far are fewer than the length plus its own
        // bytes. With length 6 and 3-byte characters: 0<9, 3<9 and 6<9 add three, and 9<9 stops.
        // Length 0 still keeps one character.
        if (outBytes < length + characterBytes) {
            out += character;
            outBytes += characterBytes;
        } else {
            break;
        }
        i += width;
    }
    return out;
}

QString FormatPhpDate(const QString &format, qint64 time, double hoursFromUtc)
{
    // Shifting the time by the hours and reading it as UTC gives the site's clock: time 3600 with
    // 8 hours shows "H:i" as "09:00".
    const QDateTime when = QDateTime::fromSecsSinceEpoch(time + qint64(hoursFromUtc * 3600), QTimeZone::utc());
    const QDate date = when.date();
    const QTime clock = when.time();
    const auto two = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        switch (c.unicode()) {
        case u'Y': out += QString::number(date.year()); break;
        case u'y': out += two(date.year() % 100); break;
        case u'm': out += two(date.month()); break;
        case u'n': out += QString::number(date.month()); break;
        case u'd': out += two(date.day()); break;
        case u'j': out += QString::number(date.day()); break;
        case u'H': out += two(clock.hour()); break;
        case u'G': out += QString::number(clock.hour()); break;
        case u'h': out += two(clock.hour() % 12 == 0 ? 12 : clock.hour() % 12); break;
        case u'g': out += QString::number(clock.hour() % 12 == 0 ? 12 : clock.hour() % 12); break;
        case u'i': out += two(clock.minute()); break;
        case u's': out += two(clock.second()); break;
        case u'A': out += clock.hour() < 12 ? u"AM"_s : u"PM"_s; break;
        case u'a': out += clock.hour() < 12 ? u"am"_s : u"pm"_s; break;
        // U shows the time as given, without the shift.
        case u'U': out += QString::number(time); break;
        // A backslash prints the next character as it is ("\Y" gives "Y"); a backslash at the very
        // end prints nothing.
        case u'\\':
            if (i + 1 < format.size())
                out += format[++i];
            break;
        default: out += c;
        }
    }
    return out;
}

QString WhyNotRunSql(const QString &statement)
{
    const QString trimmed = statement.trimmed();
    if (trimmed.isEmpty())
        return u"no statement"_s;
    // A ";" anywhere, even inside a quoted string, refuses the statement, as does any comment sign
    // below.
    if (trimmed.contains(u';'))
        return u"more than one statement (\";\") is never run"_s;
    if (trimmed.contains(u"/*"_s) || trimmed.contains(u"--"_s) || trimmed.contains(u'#'))
        return u"a statement with comments is not run"_s;
    static const QRegularExpression select(u"^select\\b"_s, QRegularExpression::CaseInsensitiveOption);
    if (!select.match(trimmed).hasMatch())
        return u"only a SELECT is run, not \"%1\""_s.arg(trimmed.section(u' ', 0, 0));
    // Words are matched whole, so a column named "clock" passes while "LOCK IN SHARE MODE" gives
    // "a SELECT with LOCK is not run". The longer forms come first: "into   outfile" is reported,
    // simplified, as "INTO OUTFILE".
    static const QRegularExpression refused(
        u"\\b(into\\s+(outfile|dumpfile)|for\\s+update|lock|sleep|benchmark|get_lock|load_file|into)\\b"_s,
        QRegularExpression::CaseInsensitiveOption);
    if (const auto match = refused.match(trimmed); match.hasMatch())
        return u"a SELECT with %1 is not run"_s.arg(match.captured(1).toUpper().simplified());
    return QString();
}

RenderResult RenderTemplate(const Site &site, const RenderRequest &request)
{
    RenderResult result;
    QByteArray bytes;
    QString text;
    // Text handed over directly takes the site's charset, or UTF-8 without one.
    if (request.text) {
        text = *request.text;
        result.charset = site.charset().isEmpty() ? u"utf-8"_s : site.charset();
    } else {
        QFile file(request.templatePath);
        if (!file.open(QIODevice::ReadOnly)) {
            result.problem = u"cannot read %1: %2"_s.arg(request.templatePath, file.errorString());
            return result;
        }
        bytes = file.readAll();
        QString used;
        const std::optional<QString> decoded = DecodeTemplate(bytes, QString(), &used);
        if (!decoded) {
            result.problem = u"%1 is neither UTF-8 nor GBK"_s.arg(request.templatePath);
            return result;
        }
        text = *decoded;
        // When DetectedTemplateEncoding names an encoding, the charset the decoder used is the
        // page's; otherwise it is the site's, or UTF-8.
        result.charset = DetectedTemplateEncoding(bytes).isEmpty()
            ? (site.charset().isEmpty() ? u"utf-8"_s : site.charset())
            : used;
    }
    // These checks run before any connection is made, in this order: the site, its problem, the
    // table prefix, the driver, and the SQLite file.
    if (!site.found() || !site.hasDatabase) {
        result.problem = u"no DedeCMS site with a database was found for %1 (name it with --site or --db)"_s.arg(request.templatePath);
        return result;
    }
    if (!site.problem.isEmpty()) {
        result.problem = site.problem;
        return result;
    }
    const DatabaseAddress &address = site.folder.database;
    static const QRegularExpression prefixChars(u"^[A-Za-z0-9_]*$"_s);
    // The prefix is pasted into every query, so only letters, digits and "_" are accepted; an
    // empty prefix passes.
    if (!prefixChars.match(address.prefix).hasMatch()) {
        result.problem = u"the table prefix \"%1\" is not letters, digits and _ alone"_s.arg(address.prefix);
        return result;
    }
    const bool sqlite = address.kind == DatabaseAddress::Kind::Sqlite;
    if (!SiteDatabaseDriverAvailable(address.kind)) {
        result.problem = sqlite ? u"Qt's SQLite driver (QSQLITE) is not installed"_s
                                : u"Qt's MySQL driver (QMYSQL) is not installed"_s;
        return result;
    }
    if (sqlite && !QFileInfo(address.name).isFile()) {
        result.problem = u"the SQLite database %1 is missing"_s.arg(address.name);
        return result;
    }
    const QString name = u"vellumark-render-%1"_s.arg(++g_renderConnections);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(sqlite ? u"QSQLITE"_s : u"QMYSQL"_s, name);
        if (sqlite) {
            // The SQLite file is opened read-only, with REGEXP enabled for arclist's keyword
            // search.
            db.setConnectOptions(u"QSQLITE_OPEN_READONLY;QSQLITE_ENABLE_REGEXP"_s);
            db.setDatabaseName(address.name);
        } else {
            // Connecting gives up after 3 seconds and a read after 5; a socket, when given, is
            // added to the options.
            db.setConnectOptions(u"MYSQL_OPT_CONNECT_TIMEOUT=3;MYSQL_OPT_READ_TIMEOUT=5"_s
                                 + (address.socket.isEmpty() ? QString() : u";UNIX_SOCKET="_s + address.socket));
            db.setHostName(address.host);
            db.setPort(address.port);
            db.setDatabaseName(address.name);
            db.setUserName(address.user);
            db.setPassword(address.password);
        }
        if (!db.open()) {
            QString why = db.lastError().databaseText().trimmed();
            // The password is replaced by "****" in the server's message when it is at least three
            // characters long.
            if (address.password.size() >= 3)
                why.replace(address.password, u"****"_s);
            result.problem = u"cannot connect to the database (%1): %2"_s.arg(address.describe(), why);
        } else {
            if (!sqlite) {
                QSqlQuery session(db);
                // The MySQL session is made read-only before any tag runs a query.
                session.exec(u"SET SESSION TRANSACTION READ ONLY"_s);
            }
            Renderer renderer(site, request, db, &result);
            renderer.prepare();
            if (result.problem.isEmpty()) {
                // The page size is read from the text before rendering so that {dede:list} and
                // {dede:pagelist} use it.
                renderer.setPageSize(listPageSize(text, result.charset == u"gbk" ? HeaderBytes::Gbk : HeaderBytes::Utf8));
                const QString html = renderer.render(text);
                if (result.problem.isEmpty())
                    result.html = result.charset == u"gbk" ? encodeGbk(html) : html.toUtf8();
            }
            db.close();
        }
    }
    // The QSqlDatabase handle went out of scope with the block above; Qt's removeDatabase expects
    // no handle to the connection to remain.
    QSqlDatabase::removeDatabase(name);
    return result;
}
