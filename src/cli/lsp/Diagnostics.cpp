// The findings as diagnostics, and their fixes as code actions: each finding's own (preferred),
// its suggestion (a likely change, not preferred and never among the file's fixes), and those of
// the whole file as "vellumark check --fix" makes them.
#include "cli/lsp/DocumentRequests.h"
#include "cli/lsp/OpenDocument.h"
#include "core/TemplateFixes.h"

#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

int severityNumber(Severity severity)
{
    // Numbers as the Language Server Protocol's DiagnosticSeverity has them: 1 Error, 2 Warning, 3
    // Information; Note is sent as Information.
    switch (severity) {
    case Severity::Error:
        return 1;
    case Severity::Warning:
        return 2;
    case Severity::Note:
        return 3; // Information
    }
    // Reached only for a value outside the enumerators, which gets Information like Note.
    return 3;
}

QJsonObject diagnostic(OpenDocument &document, const Finding &finding)
{
    // The range runs from the finding's offset to findingEnd, in the client's position encoding;
    // code is the rule's name, so the client can show which rule spoke.
    return {
        {u"range"_s, document.range(finding.offset, document.findingEnd(finding))},
        {u"severity"_s, severityNumber(finding.severity)},
        {u"code"_s, finding.rule},
        {u"source"_s, u"vellumark"_s},
        {u"message"_s, finding.message},
    };
}

QJsonArray textEdits(OpenDocument &document, const QList<TextEdit> &edits)
{
    QJsonArray array;
    // Each edit's start and length are text offsets turned into a range; all of a finding's edits
    // go in one action, so the client applies them together.
    for (const TextEdit &edit : edits)
        array.append(QJsonObject{{u"range"_s, document.range(edit.start, edit.start + edit.length)},
                                 {u"newText"_s, edit.replacement}});
    return array;
}

QJsonObject quickFix(OpenDocument &document, const QString &title, const QJsonArray &edits, const QJsonArray &diagnostics,
                     bool preferred)
{
    // "changes" maps the document's URI to its edits, so the action touches this document only.
    return {
        {u"title"_s, title},
        {u"kind"_s, u"quickfix"_s},
        {u"diagnostics"_s, diagnostics},
        {u"isPreferred"_s, preferred},
        {u"edit"_s, QJsonObject{{u"changes"_s, QJsonObject{{document.uri(), edits}}}}},
    };
}

// The fixes of the whole file as "vellumark check --fix" makes them, as one edit over the stretch
// they change.
TextEdit fixAll(OpenDocument &document)
{
    // FixTemplate's whole result is not sent as a replacement of the document: the common prefix
    // and suffix are trimmed so the edit covers only the stretch that differs.
    const QStringView before = document.text();
    const FixedText fixed = FixTemplate(before, document.headerBytes(), document.path(), document.settings());
    const QStringView after = fixed.text;
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    // The bound shorter - prefix keeps suffix and prefix from overlapping: before "aXa", after
    // "aa" give prefix 1 and suffix 1, so the edit is {1, 1, ""}, deleting "X".
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    // Surrogate pairs stay whole.
    if (prefix > 0 && QChar::isHighSurrogate(before[prefix - 1].unicode()))
        --prefix;
    // A trimmed end that falls inside a surrogate pair gives one unit back, so the edit replaces
    // the pair whole.
    if (suffix > 0 && QChar::isLowSurrogate(before[before.size() - suffix].unicode()))
        --suffix;
    // When nothing changes, prefix equals the size and the result is {size, 0, ""}, which
    // CodeActions takes as nothing to offer.
    return {prefix, before.size() - prefix - suffix, after.sliced(prefix, after.size() - prefix - suffix).toString()};
}

} // namespace

QJsonObject DiagnosticsParams(OpenDocument &document)
{
    QJsonArray diagnostics;
    for (const Finding &finding : document.findings())
        diagnostics.append(diagnostic(document, finding));
    // The version goes back with the diagnostics, so the client can tell which text they were
    // found in.
    return {{u"uri"_s, document.uri()}, {u"version"_s, document.version()}, {u"diagnostics"_s, diagnostics}};
}

QJsonValue CodeActions(OpenDocument &document, const QJsonObject &params)
{
    // The requested range, as offsets in the text.
    const qsizetype start = document.offset(params[u"range"_s][u"start"_s]);
    const qsizetype end = document.offset(params[u"range"_s][u"end"_s]);
    QJsonArray actions;
    QList<Finding> fixable;
    for (const Finding &finding : document.checkedFindings()) {
        // fixable is gathered over every finding, in the range or not, so the action for the whole
        // file appears whenever the file has two fixable findings, even if the range holds
        // neither.
        if (!finding.fix.isEmpty())
            fixable.append(finding);
        // A finding that touches the range counts: one ending exactly at start, or beginning
        // exactly at end, is kept.
        if (finding.offset > end || document.findingEnd(finding) < start)
            continue;
        // A finding's own fix is the preferred action, so a client may apply it with a single key.
        if (!finding.fix.isEmpty())
            actions.append(quickFix(document, u"修复：%1"_s.arg(finding.message), textEdits(document, finding.fix),
                                    QJsonArray{diagnostic(document, finding)}, true));
        // A suggestion is offered beside the fix, never preferred, for the user to confirm.
        if (!finding.suggestion.isEmpty())
            actions.append(quickFix(document, u"建议（请确认）：%1"_s.arg(finding.message),
                                    textEdits(document, finding.suggestion), QJsonArray{diagnostic(document, finding)}, false));
    }
    // With one fixable finding its own quick fix already covers the file.
    if (fixable.size() > 1) {
        QJsonArray diagnostics;
        // The action for the whole file lists every fixable finding's diagnostic as what it
        // resolves, and is not preferred.
        for (const Finding &finding : fixable)
            diagnostics.append(diagnostic(document, finding));
        // The fixes that would make the file worse are left out: there may be none left.
        if (const TextEdit all = fixAll(document); all.length > 0 || !all.replacement.isEmpty())
            actions.append(quickFix(document, u"修复本文件中所有可自动修复的问题"_s, textEdits(document, {all}),
                                    diagnostics, false));
    }
    return actions;
}
