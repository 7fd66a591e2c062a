// The findings as diagnostics, and their fixes as code actions: each finding's own (preferred)
// and its suggestion (a likely change, not preferred and never among the file's fixes), for the
// findings in the range asked about; and, when the client asks for source.fixAll, those of the
// whole file as "vellumark check --fix" makes them.
#include "lsp/DocumentRequests.h"
#include "lsp/OpenDocument.h"
#include "core/TemplateFixes.h"

#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Maps a finding's severity to the protocol's scale; a Note is shown as Information, the lowest
// level used here.
DiagnosticSeverity severityOf(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return DiagnosticSeverity::Error;
    case Severity::Warning:
        return DiagnosticSeverity::Warning;
    case Severity::Note:
        return DiagnosticSeverity::Information;
    }
    // Reached only for a value outside the three enumerators, which is then shown as Information.
    return DiagnosticSeverity::Information;
}

// The index must be valid in findings(). The range runs from the finding's offset to
// findingEnd(index), and the rule's name becomes the diagnostic's code, so the client can match an
// action's diagnostics to the ones it was sent.
QJsonObject diagnostic(OpenDocument &document, qsizetype index)
{
    const Finding &finding = document.findings()[index];
    return {
        {u"range"_s, document.range(finding.offset, document.findingEnd(index))},
        {u"severity"_s, Number(severityOf(finding.severity))},
        {u"code"_s, finding.rule},
        {u"source"_s, u"vellumark"_s},
        {u"message"_s, finding.message},
    };
}

// One diagnostic per finding, in the order of findings(). With no findings the array is empty,
// which tells the client the file has none.
QJsonArray diagnostics(OpenDocument &document)
{
    QJsonArray array;
    for (qsizetype index = 0; index < document.findings().size(); ++index)
        array.append(diagnostic(document, index));
    return array;
}

// Each edit is a start offset and a length, turned into a line and character range by the
// document.
QJsonArray textEdits(OpenDocument &document, const QList<TextEdit> &edits)
{
    QJsonArray array;
    for (const TextEdit &edit : edits)
        array.append(QJsonObject{{u"range"_s, document.range(edit.start, edit.start + edit.length)},
                                 {u"newText"_s, edit.replacement}});
    return array;
}

// The WorkspaceEdit changes only this document, keyed by its uri.
QJsonObject codeAction(OpenDocument &document, const QString &title, const QString &kind, const QJsonArray &edits,
                       const QJsonArray &diagnostics, bool preferred)
{
    return {
        {u"title"_s, title},
        {u"kind"_s, kind},
        {u"diagnostics"_s, diagnostics},
        {u"isPreferred"_s, preferred},
        {u"edit"_s, QJsonObject{{u"changes"_s, QJsonObject{{document.uri(), edits}}}}},
    };
}

// The fixes of the whole file as "vellumark check --fix" makes them, as one edit over the stretch
// they change.
TextEdit fixAll(OpenDocument &document)
{
    const QStringView before = document.text();
    const FixedText fixed = FixTemplate(before, document.headerBytes(), document.path(), document.settings());
    const QStringView after = fixed.text;
    // Keeps the scan for the common prefix and suffix inside both texts.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    // The bound shorter - prefix stops the suffix from overlapping the prefix. For before
    // "abcXdef" and after "abcYZdef", prefix is 3 and suffix is 3, so the edit replaces "X" at
    // offset 3 with "YZ". For "aa" becoming "aaa", prefix is 2 and suffix is 0: an insertion of
    // "a" at offset 2.
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    // Surrogate pairs stay whole.
    if (prefix > 0 && QChar::isHighSurrogate(before[prefix - 1].unicode()))
        --prefix;
    if (suffix > 0 && QChar::isLowSurrogate(before[before.size() - suffix].unicode()))
        --suffix;
    // When the texts are equal, prefix is the whole length and suffix is 0, giving an empty edit
    // with nothing to insert, which CodeActions drops.
    return {prefix, before.size() - prefix - suffix, after.sliced(prefix, after.size() - prefix - suffix).toString()};
}

} // namespace

QJsonObject DiagnosticsParams(OpenDocument &document)
{
    // The version lets the client tie the diagnostics to the text they were computed from.
    return {{u"uri"_s, document.uri()}, {u"version"_s, document.version()}, {u"diagnostics"_s, diagnostics(document)}};
}

QJsonObject DiagnosticReport(OpenDocument &document)
{
    // Always a full report, never an unchanged one; its items are the same as those published.
    return {{u"kind"_s, u"full"_s}, {u"items"_s, diagnostics(document)}};
}

QJsonValue CodeActions(OpenDocument &document, const CodeActionParams &params)
{
    const QString quickFix = QString::fromUtf16(kQuickFixKind);
    QJsonArray actions;
    if (params.wants(quickFix)) {
        // The client's range is converted to offsets so it can be compared with the findings'
        // offsets.
        const qsizetype start = document.offset(params.range.start);
        const qsizetype end = document.offset(params.range.end);
        for (const qsizetype index : document.findingsMeeting(start, end)) {
            const Finding &finding = document.findings()[index];
            // The finding's own fix is the preferred action, offered with its diagnostic.
            if (!finding.fix.isEmpty())
                actions.append(codeAction(document, u"修复：%1"_s.arg(finding.message), quickFix,
                                          textEdits(document, finding.fix), QJsonArray{diagnostic(document, index)}, true));
            // A suggestion is never preferred, so a client that applies preferred fixes on its own
            // does not apply it.
            if (!finding.suggestion.isEmpty())
                actions.append(codeAction(document, u"建议（请确认）：%1"_s.arg(finding.message), quickFix,
                                          textEdits(document, finding.suggestion), QJsonArray{diagnostic(document, index)},
                                          false));
        }
    }
    if (params.wants(kFixAllKind)) {
        QJsonArray fixed;
        // Only findings that have a fix are listed as the diagnostics the fix-all action resolves.
        for (qsizetype index = 0; index < document.findings().size(); ++index) {
            if (!document.findings()[index].fix.isEmpty())
                fixed.append(diagnostic(document, index));
        }
        // The fixes that would make the file worse are left out: there may be none left.
        if (!fixed.isEmpty()) {
            // Skipped when fixing the file leaves the text as it was: a zero-length edit with an
            // empty replacement.
            if (const TextEdit all = fixAll(document); all.length > 0 || !all.replacement.isEmpty())
                actions.append(codeAction(document, u"修复本文件中所有可自动修复的问题"_s, QString::fromUtf16(kFixAllKind),
                                          textEdits(document, {all}), fixed, false));
        }
    }
    // Empty when the client wants neither kind or nothing applies.
    return actions;
}
