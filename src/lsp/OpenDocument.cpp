/*
 * Keeps the text of an open document and works out, when first asked, what the server needs from
 * it: its settings, its charset, its findings with their ranges' ends, its tokens and its line
 * positions. Each edit goes through replace or applyChange, which call changed to drop the
 * findings, their ends and the tokens; settings and charset stay until reloadSettings or fileSaved
 * drops them. The text lives in two parts, head and tail, that text() joins on demand. Each
 * finding's end is computed once per check, together with a running maximum of the ends, so
 * findingsMeeting can answer by binary search instead of a walk.
 */
#include "lsp/OpenDocument.h"

#include "core/ReportedFindings.h"
#include "core/TemplateEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// The largest file whose bytes are read for its charset: far above any real template.
constexpr qint64 kLargestFileLooked = qint64(256) * 1024 * 1024;

// Returns empty for a non-local document, a file over the size limit or one that cannot be opened;
// otherwise it returns what DetectedTemplateEncoding makes of all the file's bytes.
QString fileCharset(const QString &path)
{
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (file.size() > kLargestFileLooked || !file.open(QIODevice::ReadOnly))
        return {};
    return DetectedTemplateEncoding(file.readAll());
}

// Any other name, the empty one included, makes findCharset go on to the next source.
bool knownCharset(const QString &name)
{
    return name == u"utf-8" || name == u"gbk";
}

} // namespace

QString LocalPath(const QString &uri)
{
    const QUrl url(uri);
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

OpenDocument::OpenDocument(const QString &uri, const QString &text, int version, PositionEncoding encoding,
                           const CharsetContext &charsets)
    : m_uri(uri), m_path(LocalPath(uri)), m_text(text), m_version(version), m_encoding(encoding), m_charsets(charsets)
{
    // The file's bytes are read here and after a save, not on every change, since they describe
    // the file on disk rather than the editor's text.
    m_fileCharset = fileCharset(m_path);
}

bool OpenDocument::applyChange(const QJsonObject &change)
{
    const QJsonValue text = change.value(u"text"_s);
    if (!text.isString())
        return false;
    const QJsonValue range = change.value(u"range"_s);
    // With no range the entry is the whole text: the split and the line table are dropped, and
    // positions() rebuilds them on the next call.
    if (range.isUndefined()) {
        m_text = text.toString();
        m_tail.clear();
        m_positions.reset();
        changed();
    } else {
        // Both ends are turned into offsets before replace alters the text, so each entry of
        // contentChanges is read against the text the previous entries left.
        const qsizetype start = offset(range[u"start"_s]);
        replace(start, offset(range[u"end"_s]), text.toString());
    }
    return true;
}

const QString &OpenDocument::text() const
{
    // The split is closed only here, where the whole text must be contiguous; the content is the
    // same, so the positions are only told that the split moved. Both parts are mutable so that a
    // const read can do this.
    if (!m_tail.isEmpty()) {
        m_text.append(m_tail);
        m_tail.clear();
        if (m_positions)
            m_positions->moved(SplitText{m_text});
    }
    return m_text;
}

// The text is split at `start` (moving only what lies between the old split and it), the removed
// characters taken from the tail's front, the new ones put at the head's end: typing at one
// place moves nothing else.
void OpenDocument::replace(qsizetype start, qsizetype end, const QString &text)
{
    const qsizetype size = m_text.size() + m_tail.size();
    // Out-of-range offsets are clamped, and end is kept at or after start. Example: head "abcd",
    // tail "ef", replace(2, 3, "X"): "cd" moves to the tail ("cdef"), one character is removed
    // from its front ("def"), and the head becomes "abX".
    start = std::clamp<qsizetype>(start, 0, size);
    end = std::clamp<qsizetype>(end, start, size);
    const qsizetype split = m_text.size();
    if (start < split) {
        m_tail.prepend(QStringView(m_text).sliced(start));
        m_text.truncate(start);
    } else if (start > split) {
        m_text.append(QStringView(m_tail).first(start - split));
        m_tail.remove(0, start - split);
    }
    m_tail.remove(0, end - start);
    m_text.append(text);
    // The line table, when already built, is patched with the start and the removed and inserted
    // lengths rather than rebuilt.
    if (m_positions)
        m_positions->edited(SplitText{m_text, m_tail}, start, end - start, text.size());
    changed();
}

void OpenDocument::changed()
{
    // Settings and charset are kept, since an edit of the text changes neither.
    m_findings.reset();
    m_findingEnds.clear();
    m_reachedEnds.clear();
    m_tokens.reset();
}

void OpenDocument::reloadSettings()
{
    m_settings.reset();
    // The charset is dropped too, as it may have come from the settings file.
    m_charset.reset();
    changed();
}

void OpenDocument::fileSaved()
{
    const QString found = fileCharset(m_path);
    // A save that leaves the detected charset as it was keeps the findings already made.
    if (found == m_fileCharset)
        return;
    m_fileCharset = found;
    m_charset.reset();
    changed();
}

const CheckSettings &OpenDocument::settings()
{
    if (!m_settings)
        m_settings = SettingsForFolder(m_path.isEmpty() ? QString() : QFileInfo(m_path).absolutePath());
    return *m_settings;
}

const DocumentCharset &OpenDocument::charset()
{
    if (!m_charset)
        findCharset();
    return *m_charset;
}

void OpenDocument::findCharset()
{
    const auto take = [this](const QString &name, CharsetSource source) {
        if (!knownCharset(name))
            return false;
        m_charset = DocumentCharset{name, source};
        return true;
    };
    // The first known name wins, in the order option, settings, site, file bytes. Example: an
    // option of "latin1" is passed over, and a settings charset of "gbk" is taken with the source
    // Settings.
    if (take(m_charsets.option, CharsetSource::Option) || take(settings().charset, CharsetSource::Settings))
        return;
    if (m_charsets.siteCharset && !m_path.isEmpty() && take(m_charsets.siteCharset(m_path), CharsetSource::Site))
        return;
    if (take(m_fileCharset, CharsetSource::FileBytes))
        return;
    // Nothing known: the default, UTF-8 with the source None.
    m_charset = DocumentCharset{};
}

const QList<Finding> &OpenDocument::findings()
{
    if (!m_findings) {
        QList<Finding> findings;
        // The callback keeps every finding and returns true each time.
        const auto take = [&findings](const Finding &finding) {
            findings.append(finding);
            return true;
        };
        if (m_charsets.siteNames && !m_path.isEmpty())
            ReportFindings(text(), settings(), headerBytes(), m_path, m_charsets.siteNames(m_path), take);
        else
            ReportFindings(text(), settings(), headerBytes(), m_path, take);
        m_findings = std::move(findings);
        // The ends are worked out with the findings, so that findingEnd(index) and findingsMeeting
        // can read them at once.
        findEnds();
    }
    return *m_findings;
}

// The ends of the findings, as findingEnd finds them, from one walk of the tokenizer that keeps
// no token: a large document's tokens are many, its findings few.
void OpenDocument::findEnds()
{
    const QList<Finding> &all = *m_findings;
    QList<qsizetype> order(all.size());
    // The findings are visited in order of offset (ties in their own order), so one pass over the
    // tokens serves all of them.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&all](qsizetype a, qsizetype b) { return all[a].offset < all[b].offset; });
    m_findingEnds = QList<qsizetype>(all.size(), 0);
    qsizetype next = 0; // in `order`
    std::optional<TemplateToken> previous;
    // The findings before `after` (none: the text's end) lie on `previous` or after it.
    const auto resolve = [&](const TemplateToken *after) {
        for (; next < order.size() && (!after || all[order[next]].offset < after->start); ++next)
            m_findingEnds[order[next]] = endFrom(all[order[next]], previous ? &*previous : nullptr, after);
    };
    // Cached tokens are used when tokens() has built them; otherwise the tokenizer runs without
    // keeping any, skipping Text and Cut tokens just as tokens() does.
    if (m_tokens) {
        for (const TemplateToken &token : *m_tokens) {
            resolve(&token);
            previous = token;
        }
    } else {
        TokenizeTemplate(
            text(),
            [&](const TemplateToken &token) {
                if (token.kind == TokenKind::Text || token.kind == TokenKind::Cut)
                    return true;
                resolve(&token);
                previous = token;
                return true;
            },
            {.bytes = headerBytes(), .fieldsEverywhere = false});
    }
    // The findings after the last token are resolved with no following token.
    resolve(nullptr);
    m_reachedEnds.clear();
    qsizetype reached = -1;
    // A running maximum: ends 5, 3, 9 give reached ends 5, 5, 9.
    for (const qsizetype end : m_findingEnds) {
        reached = std::max(reached, end);
        m_reachedEnds.append(reached);
    }
}

qsizetype OpenDocument::findingEnd(qsizetype index)
{
    // Called for the side effect of checking the text and computing the ends; `index` must be
    // below the number of findings.
    findings();
    return m_findingEnds[index];
}

QList<qsizetype> OpenDocument::findingsMeeting(qsizetype start, qsizetype end)
{
    const QList<Finding> &all = findings();
    // The findings are in text order: those from the first after `end` on start too late; before
    // it, walk back while some finding up to there still reaches `start`.
    const auto after = std::upper_bound(all.cbegin(), all.cend(), end,
                                        [](qsizetype at, const Finding &finding) { return at < finding.offset; });
    QList<qsizetype> meeting;
    // Because reached ends never decrease, once one falls below `start` no earlier finding can
    // reach it. Example: offsets 2, 4, 10 with ends 8, 5, 12 and the range [6, 9]: the search
    // stops before index 2, index 1 (end 5) is passed over, and index 0 (end 8) is taken.
    for (qsizetype index = (after - all.cbegin()) - 1; index >= 0 && m_reachedEnds[index] >= start; --index) {
        if (m_findingEnds[index] >= start)
            meeting.append(index);
    }
    std::reverse(meeting.begin(), meeting.end());
    return meeting;
}

const QList<TemplateToken> &OpenDocument::tokens()
{
    if (!m_tokens) {
        QList<TemplateToken> tokens;
        TokenizeTemplate(
            text(),
            [&tokens](const TemplateToken &token) {
                // Text and Cut tokens are left out, so the list holds only the spans of tags.
                if (token.kind != TokenKind::Text && token.kind != TokenKind::Cut)
                    tokens.append(token);
                return true;
            },
            {.bytes = headerBytes(), .fieldsEverywhere = false});
        m_tokens = std::move(tokens);
    }
    return *m_tokens;
}

const TextPositions &OpenDocument::positions()
{
    // Built over both parts without joining them.
    if (!m_positions)
        m_positions.emplace(SplitText{m_text, m_tail}, m_encoding);
    return *m_positions;
}

QString OpenDocument::lineBreak()
{
    if (positions().lineCount() < 2)
        return u"\n"_s;
    const qsizetype secondLine = positions().offset({1, 0});
    const SplitText whole{m_text, m_tail};
    if (whole[secondLine - 1] == u'\n')
        return secondLine >= 2 && whole[secondLine - 2] == u'\r' ? u"\r\n"_s : u"\n"_s;
    return u"\r"_s;
}

QJsonObject OpenDocument::position(qsizetype offset)
{
    const TextPosition at = positions().position(offset);
    return {{u"line"_s, at.line}, {u"character"_s, at.character}};
}

QJsonObject OpenDocument::range(qsizetype start, qsizetype end)
{
    return {{u"start"_s, position(start)}, {u"end"_s, position(end)}};
}

qsizetype OpenDocument::offset(const QJsonValue &position)
{
    // A missing line or character reads as 0.
    return positions().offset({position[u"line"_s].toInt(), position[u"character"_s].toInt()});
}

qsizetype OpenDocument::findingEnd(const Finding &finding)
{
    const qsizetype at = std::clamp<qsizetype>(finding.offset, 0, text().size());
    const QList<TemplateToken> &spans = tokens();
    // Finds the last token starting at or before the finding and the one after it; unlike
    // findEnds, this builds and keeps the whole token list.
    const auto after = std::upper_bound(spans.cbegin(), spans.cend(), at,
                                        [](qsizetype offset, const TemplateToken &token) { return offset < token.start; });
    return endFrom(finding, after == spans.cbegin() ? nullptr : &*std::prev(after), after == spans.cend() ? nullptr : &*after);
}

qsizetype OpenDocument::endFrom(const Finding &finding, const TemplateToken *token, const TemplateToken *after) const
{
    const QString &whole = text();
    const qsizetype at = std::clamp<qsizetype>(finding.offset, 0, whole.size());
    // On a token, the range ends where the token does.
    if (token && at < token->end()) {
        // "{dede:" goes with the name after it.
        if (token->kind == TokenKind::TagOpen && after && after->kind == TokenKind::TagName)
            return after->end();
        return token->end();
    }
    qsizetype end = at;
    // Otherwise it ends after the word of letters, digits and underscores: a finding at the start
    // of "foo bar" ends after "foo".
    while (end < whole.size() && (whole[end].isLetterOrNumber() || whole[end] == u'_'))
        ++end;
    // No word there: one character, two for a surrogate pair, and none at a line break or at the
    // text's end.
    if (end == at && at < whole.size() && whole[at] != u'\n' && whole[at] != u'\r')
        end = at + (QChar::isHighSurrogate(whole[at].unicode()) && at + 1 < whole.size() ? 2 : 1);
    return end;
}
