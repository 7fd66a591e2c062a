/*
 * Merges the checker's findings with the findings on the template's own comments in text order,
 * passing each through one FindingFilter before the receiver. The checker's callback first hands
 * on every comment finding placed before its own finding; the rest follow once the checker ends. A
 * false from the receiver stops both loops.
 */
#include "core/ReportedFindings.h"

#include "core/FindingFilter.h"

bool ReportFindings(QStringView text, const CheckSettings &settings, HeaderBytes bytes, QStringView path,
                    const FindingReceiver &receive)
{
    return ReportFindings(text, settings, bytes, path, KnownNames(), receive);
}

bool ReportFindings(QStringView text, const CheckSettings &settings, HeaderBytes bytes, QStringView path,
                    const KnownNames &names, const FindingReceiver &receive)
{
    FindingFilter filter(text, settings);
    const QList<Finding> &commentFindings = filter.commentFindings();
    qsizetype nextComment = 0;
    // A finding the filter drops counts as handed on, so only the receiver's false stops
    // reporting.
    const auto report = [&](const Finding &finding) {
        const std::optional<Finding> kept = filter.apply(finding);
        return !kept || receive(*kept);
    };
    // A comment finding at the same line and column goes before the checker's, because the test
    // uses <=.
    const auto before = [](const Finding &a, const Finding &b) {
        return a.line < b.line || (a.line == b.line && a.column <= b.column);
    };
    bool goOn = CheckTemplateFile(text, bytes, path, names, [&](const Finding &finding) {
        for (; nextComment < commentFindings.size() && before(commentFindings[nextComment], finding); ++nextComment) {
            if (!report(commentFindings[nextComment]))
                return false;
        }
        return report(finding);
    });
    // These are the comment findings after the checker's last finding, or all of them when the
    // checker reported none; none are reported once the receiver has stopped.
    for (; goOn && nextComment < commentFindings.size(); ++nextComment)
        goOn = report(commentFindings[nextComment]);
    return goOn;
}
