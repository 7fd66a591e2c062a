#include "lsp/OpenDocument.h"

#include "core/ReportedFindings.h"
#include "core/TemplateEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The largest file whose bytes are read for its charset: far above any real template.
constexpr qint64 kLargestFileLooked = qint64(256) * 1024 * 1024;

QString fileCharset(const QString &path)
{
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (file.size() > kLargestFileLooked || !file.open(QIODevice::ReadOnly))
        return {};
    return DetectedTemplateEncoding(file.readAll());
}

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
    m_fileCharset = fileCharset(m_path);
}

bool OpenDocument::applyChange(const QJsonObject &change)
{
    const QJsonValue text = change.value(u"text"_s);
    if (!text.isString())
        return false;
    const QJsonValue range = change.value(u"range"_s);
    if (range.isUndefined()) {
        m_text = text.toString();
        m_positions.reset();
        changed();
    } else {
        const qsizetype start = offset(range[u"start"_s]);
        replace(start, offset(range[u"end"_s]), text.toString());
    }
    return true;
}

void OpenDocument::replace(qsizetype start, qsizetype end, const QString &text)
{
    start = std::clamp<qsizetype>(start, 0, m_text.size());
    end = std::clamp<qsizetype>(end, start, m_text.size());
    m_text.replace(start, end - start, text);
    if (m_positions)
        m_positions->edited(m_text, start, end - start, text.size());
    changed();
}

void OpenDocument::changed()
{
    m_findings.reset();
    m_findingEnds.clear();
    m_reachedEnds.clear();
    m_tokens.reset();
}

void OpenDocument::reloadSettings()
{
    m_settings.reset();
    m_charset.reset();
    changed();
}

void OpenDocument::fileSaved()
{
    const QString found = fileCharset(m_path);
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
    if (take(m_charsets.option, CharsetSource::Option) || take(settings().charset, CharsetSource::Settings))
        return;
    if (m_charsets.siteCharset && !m_path.isEmpty() && take(m_charsets.siteCharset(m_path), CharsetSource::Site))
        return;
    if (take(m_fileCharset, CharsetSource::FileBytes))
        return;
    m_charset = DocumentCharset{};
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
        m_findingEnds.clear();
        m_reachedEnds.clear();
        qsizetype reached = -1;
        for (const Finding &finding : *m_findings) {
            const qsizetype end = findingEnd(finding);
            reached = std::max(reached, end);
            m_findingEnds.append(end);
            m_reachedEnds.append(reached);
        }
    }
    return *m_findings;
}

qsizetype OpenDocument::findingEnd(qsizetype index)
{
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
            m_text,
            [&tokens](const TemplateToken &token) {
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

QString OpenDocument::lineBreak()
{
    if (positions().lineCount() < 2)
        return u"\n"_s;
    const qsizetype secondLine = positions().offset({1, 0});
    if (m_text[secondLine - 1] == u'\n')
        return secondLine >= 2 && m_text[secondLine - 2] == u'\r' ? u"\r\n"_s : u"\n"_s;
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
    return positions().offset({position[u"line"_s].toInt(), position[u"character"_s].toInt()});
}

qsizetype OpenDocument::findingEnd(const Finding &finding)
{
    const qsizetype at = std::clamp<qsizetype>(finding.offset, 0, m_text.size());
    const QList<TemplateToken> &spans = tokens();
    const auto after = std::upper_bound(spans.cbegin(), spans.cend(), at,
                                        [](qsizetype offset, const TemplateToken &token) { return offset < token.start; });
    if (after != spans.cbegin() && at < std::prev(after)->end()) {
        // "{dede:" goes with the name after it.
        const auto token = std::prev(after);
        if (token->kind == TokenKind::TagOpen && after != spans.cend() && after->kind == TokenKind::TagName)
            return after->end();
        return token->end();
    }
    qsizetype end = at;
    while (end < m_text.size() && (m_text[end].isLetterOrNumber() || m_text[end] == u'_'))
        ++end;
    if (end == at && at < m_text.size() && m_text[at] != u'\n' && m_text[at] != u'\r')
        end = at + (QChar::isHighSurrogate(m_text[at].unicode()) && at + 1 < m_text.size() ? 2 : 1);
    return end;
}
