#pragma once
// A document the editor has open: its text as the editor last sent it, and what the server
// knows of it, worked out when first asked for and again after each change: its findings as
// "vellumark check" reports them, its tokens and its lines (kept up to date edit by edit). The
// settings that apply to it are read when it opens and again when a settings file changes; the
// charset its headers are measured in is found when it opens and when it is saved.

#include "lsp/TextPositions.h"
#include "core/CheckSettings.h"
#include "core/TemplateChecker.h"
#include "core/TemplateTokens.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Where the charset a document is measured in came from, in the order they are taken.
enum class CharsetSource {
    Option,    // "vellumark lsp --encoding"
    Settings,  // the [site] charset of its settings file
    Site,      // the site's own setting ($cfg_soft_lang), as the site's files give it
    FileBytes, // the bytes of its file on disk, read as "vellumark check" reads them
    None,      // nothing said: UTF-8
};

struct DocumentCharset {
    QString name = QStringLiteral("utf-8"); // "utf-8" or "gbk"
    CharsetSource source = CharsetSource::None;
    HeaderBytes bytes() const { return name == u"gbk" ? HeaderBytes::Gbk : HeaderBytes::Utf8; }
};

// What the server knows of charsets besides the document: the charset named on its command
// line, and the site's (empty when there is none, or no site is known).
struct CharsetContext {
    QString option;
    std::function<QString(const QString &path)> siteCharset;
    // And what the checker knows of the site a file lies in: its tags, functions, globals,
    // columns and models (nothing when no site is known).
    std::function<KnownNames(const QString &path)> siteNames;
};

class OpenDocument {
public:
    OpenDocument(const QString &uri, const QString &text, int version, PositionEncoding encoding,
                 const CharsetContext &charsets = {});
    OpenDocument(const OpenDocument &) = delete;
    OpenDocument &operator=(const OpenDocument &) = delete;

    const QString &uri() const { return m_uri; }
    // The whole text (put back together when it was split for typing).
    const QString &text() const;
    const QString &path() const { return m_path; }
    int version() const { return m_version; }

    // Applies one entry of didChange's contentChanges: the whole text, or a range replaced.
    // False when the entry is neither.
    bool applyChange(const QJsonObject &change);
    // The same with the range already read.
    void replace(qsizetype start, qsizetype end, const QString &text);
    void setVersion(int version) { m_version = version; }
    // A settings file changed: the settings are read again, and the text checked again with them.
    void reloadSettings();
    // The file was written: its bytes are looked at again for its charset.
    void fileSaved();

    const CheckSettings &settings();
    // The charset header lengths are measured in, and where it came from.
    const DocumentCharset &charset();
    HeaderBytes headerBytes() { return charset().bytes(); }
    // The findings of the current text, checked now when they are not known yet.
    const QList<Finding> &findings();
    // Whether the findings of the current text are known.
    bool checked() const { return m_findings.has_value(); }
    // The findings whose range (offset to findingEnd) meets [start, end], in text order, from
    // those of the current text: a search, not a walk over every finding.
    QList<qsizetype> findingsMeeting(qsizetype start, qsizetype end);
    const QList<TemplateToken> &tokens();
    const TextPositions &positions();

    // The line break the document uses (its first): LF, CR LF or CR; LF when it has none.
    QString lineBreak();

    // An LSP Position and Range of offsets, and the offset of a Position.
    QJsonObject position(qsizetype offset);
    QJsonObject range(qsizetype start, qsizetype end);
    qsizetype offset(const QJsonValue &position);
    qsizetype offset(TextPosition position) { return positions().offset(position); }

    // Where a finding's range ends: the end of the token it is on (of the name, for a tag's
    // opening), or of the word there, and at least one character on (none at a line's end).
    qsizetype findingEnd(const Finding &finding);
    // The same for findings()[index], worked out once a check.
    qsizetype findingEnd(qsizetype index);

private:
    void changed();
    void findCharset();
    void findEnds();
    // findingEnd, given the token at or before the finding (or none) and the token after it.
    qsizetype endFrom(const Finding &finding, const TemplateToken *token, const TemplateToken *after) const;

    QString m_uri;
    QString m_path; // the local file, or empty for a URI of another scheme
    // The text is m_text followed by m_tail: while the client types, the text is split at the
    // place typed at, so that each keystroke costs what it changes, not a move of the rest.
    mutable QString m_text;
    mutable QString m_tail;
    int m_version = 0;
    PositionEncoding m_encoding;
    CharsetContext m_charsets;
    std::optional<CheckSettings> m_settings;
    std::optional<DocumentCharset> m_charset;
    QString m_fileCharset; // of the file's bytes when it opened or was saved; empty for ASCII
    std::optional<QList<Finding>> m_findings;
    QList<qsizetype> m_findingEnds;    // of m_findings, in their order
    QList<qsizetype> m_reachedEnds;    // the furthest end of the findings up to each
    std::optional<QList<TemplateToken>> m_tokens; // the spans of tags: Text and Cut left out
    mutable std::optional<TextPositions> m_positions;
};

// The local path of a file:// URI, percent escapes decoded; empty for another scheme.
QString LocalPath(const QString &uri);
