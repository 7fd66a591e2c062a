/*
 * Keeps the editor's text and caches four derived results in optionals: settings, findings, tokens
 * and line positions. Each is computed on first use, and changed() empties all of them together.
 * applyChange turns LSP positions into offsets through positions(), which still describes the text
 * before the edit, and then edits the text. findingEnd uses the cached tag tokens to widen a
 * finding's single offset into a range.
 */
#include "cli/lsp/OpenDocument.h"

#include "cli/ReportedFindings.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

QString LocalPath(const QString &uri)
{
    const QUrl url(uri);
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

OpenDocument::OpenDocument(const QString &uri, const QString &text, int version, PositionEncoding encoding)
    : m_uri(uri), m_path(LocalPath(uri)), m_text(text), m_version(version), m_encoding(encoding)
{
}

bool OpenDocument::applyChange(const QJsonObject &change)
{
    const QJsonValue text = change.value(u"text"_s);
    if (!text.isString())
        return false;
    const QJsonValue range = change.value(u"range"_s);
    if (range.isUndefined()) {
        m_text = text.toString();
    } else {
        const qsizetype start = offset(range[u"start"_s]);
        // A range whose end comes before its start is treated as empty, so replace() never gets a
        // negative length and the new text is inserted at the start.
        const qsizetype end = std::max(start, offset(range[u"end"_s]));
        m_text.replace(start, end - start, text.toString());
    }
    // m_positions holds a view of m_text and its line starts, so it has to be reset right after
    // the edit. Otherwise the next change's positions would be read against the old lines.
    changed();
    return true;
}

void OpenDocument::changed()
{
    // Settings are dropped along with the rest, which is what lets reloadSettings() make
    // settings() read them again.
    m_settings.reset();
    m_findings.reset();
    m_tokens.reset();
    m_positions.reset();
}

const CheckSettings &OpenDocument::settings()
{
    // A URI with no local file gives an empty path, and then an empty folder is passed here.
    if (!m_settings)
        m_settings = SettingsForFolder(m_path.isEmpty() ? QString() : QFileInfo(m_path).absolutePath());
    return *m_settings;
}

HeaderBytes OpenDocument::headerBytes()
{
    return settings().charset == u"gbk" ? HeaderBytes::Gbk : HeaderBytes::Utf8;
}

const QList<Finding> &OpenDocument::findings()
{
    if (!m_findings) {
        QList<Finding> findings;
        ReportFindings(m_text, settings(), headerBytes(), m_path, [&findings](const Finding &finding) {
            findings.append(finding);
            return true;
        });
        m_findings = std::move(findings);
    }
    return *m_findings;
}

const QList<Finding> &OpenDocument::checkedFindings() const
{
    // A function-local static means the reference returned on the unchecked path stays valid after
    // the call.
    static const QList<Finding> none;
    return m_findings ? *m_findings : none;
}

const QList<TemplateToken> &OpenDocument::tokens()
{
    if (!m_tokens) {
        QList<TemplateToken> tokens;
        TokenizeTemplate(
            m_text,
            [&tokens](const TemplateToken &token) {
                // Only tag tokens are kept, so findingEnd's search over start offsets lands only
                // on tags.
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
    if (!m_positions)
        m_positions.emplace(m_text, m_encoding);
    return *m_positions;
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
    return positions().offset({position[u"line"_s].toInt(), position[u"character"_s].toInt()});
}

qsizetype OpenDocument::findingEnd(const Finding &finding)
{
    const qsizetype at = std::clamp<qsizetype>(finding.offset, 0, m_text.size());
    const QList<TemplateToken> &spans = tokens();
    // This expects the tokens in increasing start order. upper_bound finds the first token
    // starting after at, so the one before it is the last token starting at or before at.
    const auto after = std::upper_bound(spans.cbegin(), spans.cend(), at,
                                        [](qsizetype offset, const TemplateToken &token) { return offset < token.start; });
    if (after != spans.cbegin() && at < std::prev(after)->end()) {
        // "{dede:" goes with the name after it.
        const auto token = std::prev(after);
        if (token->kind == TokenKind::TagOpen && after != spans.cend() && after->kind == TokenKind::TagName)
            return after->end();
        return token->end();
    }
    // Outside a tag the range covers the word at the offset. For "abc def" at 0 it ends at 3. At
    // the space it ends at 1, one character on. At a line break it stays empty. On the high half
    // of a surrogate pair it takes both units.
    qsizetype end = at;
    while (end < m_text.size() && (m_text[end].isLetterOrNumber() || m_text[end] == u'_'))
        ++end;
    if (end == at && at < m_text.size() && m_text[at] != u'\n' && m_text[at] != u'\r')
        end = at + (QChar::isHighSurrogate(m_text[at].unicode()) && at + 1 < m_text.size() ? 2 : 1);
    return end;
}
