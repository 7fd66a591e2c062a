#pragma once
// A document the editor has open: its text as the editor last sent it, and what the server
// knows of it, worked out when first asked for and again after each change: the settings that
// apply to it, its findings as "vellumark check" reports them, its tokens and its lines.

#include "cli/lsp/TextPositions.h"
#include "core/CheckSettings.h"
#include "core/TemplateChecker.h"
#include "core/TemplateTokens.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class OpenDocument {
public:
    OpenDocument(const QString &uri, const QString &text, int version, PositionEncoding encoding);
    OpenDocument(const OpenDocument &) = delete;
    OpenDocument &operator=(const OpenDocument &) = delete;

    const QString &uri() const { return m_uri; }
    const QString &text() const { return m_text; }
    const QString &path() const { return m_path; }
    int version() const { return m_version; }

    // Applies one entry of didChange's contentChanges: the whole text, or a range replaced.
    // False when the entry is neither.
    bool applyChange(const QJsonObject &change);
    void setVersion(int version) { m_version = version; }
    // A settings file changed: the settings are read again, and the text checked again with them.
    void reloadSettings() { changed(); }

    const CheckSettings &settings();
    // Header lengths in UTF-8 bytes, unless the settings say the site is GBK.
    HeaderBytes headerBytes();
    const QList<Finding> &findings();
    // The findings when the text was checked since its last change; none otherwise. Code actions
    // and hovers take these: a client asks for them at every keystroke, and a large document is
    // checked only once the changes pause (the client asks again when the diagnostics come).
    const QList<Finding> &checkedFindings() const;
    const QList<TemplateToken> &tokens();
    const TextPositions &positions();

    // An LSP Position and Range of offsets, and the offset of a Position.
    QJsonObject position(qsizetype offset);
    QJsonObject range(qsizetype start, qsizetype end);
    qsizetype offset(const QJsonValue &position);

    // Where a finding's range ends: the end of the token it is on (of the name, for a tag's
    // opening), or of the word there, and at least one character on (none at a line's end).
    qsizetype findingEnd(const Finding &finding);

private:
    void changed();

    QString m_uri;
    QString m_path; // the local file, or empty for a URI of another scheme
    QString m_text;
    int m_version = 0;
    PositionEncoding m_encoding;
    std::optional<CheckSettings> m_settings;
    std::optional<QList<Finding>> m_findings;
    std::optional<QList<TemplateToken>> m_tokens; // the spans of tags: Text and Cut left out
    std::optional<TextPositions> m_positions;
};

// The local path of a file:// URI, percent escapes decoded; empty for another scheme.
QString LocalPath(const QString &uri);
