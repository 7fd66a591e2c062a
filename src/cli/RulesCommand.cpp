/*
 * Lists the checker's rules in aligned columns, and writes one rule's explanation for "check
 * --explain", suggesting the nearest id when the one given is unknown.
 */
#include "cli/RulesCommand.h"

#include "cli/CommandLine.h"
#include "cli/HelpText.h"
#include "cli/Terminal.h"
#include "core/CheckRules.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

int RunRulesCommand(const QByteArrayList &arguments, QTextStream &out, QTextStream &err)
{
    for (const QByteArray &argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            HelpText help(Terminal().width);
            help.line(u"Usage: vellumark rules"_s)
                .blank()
                .paragraph(u"Lists the template checker's rules: id, default severity and title."_s)
                .paragraph(u"\"vellumark check --explain RULE\" tells what DedeCMS does, with an example and the fix."_s)
                .paragraph(u"A .vellumark.ini's [rules] section and <!-- vellumark-disable RULE --> comments name them."_s);
            out << help.text();
            return 0;
        }
    }
    // Any argument other than help is refused with exit code 2; only the first one is named.
    if (!arguments.isEmpty()) {
        err << ErrorPrefix(u"vellumark rules: "_s) << u"takes no arguments, not "_s << ArgumentText(arguments.first()) << u'\n';
        return 2;
    }
    // The id column is as wide as the longest id plus two spaces, and the severity is padded to
    // nine. With a longest id of 12 characters, titles start at column 23. leftJustified pads but
    // never cuts.
    qsizetype width = 0;
    for (const CheckRule &rule : CheckRules())
        width = std::max(width, rule.id.size());
    for (const CheckRule &rule : CheckRules())
        out << rule.id.leftJustified(width + 2) << SeverityName(rule.severity).leftJustified(9) << rule.title << u'\n';
    return 0;
}

int ExplainRule(const QString &id, QTextStream &out, QTextStream &err)
{
    if (const CheckRule *rule = FindCheckRule(id)) {
        out << RuleExplanation(*rule);
        return 0;
    }
    err << ErrorPrefix(u"vellumark check: "_s) << u"no rule \""_s << id << u'"';
    // The suggestion is added only when ClosestRuleId finds one.
    if (const QString closest = ClosestRuleId(id); !closest.isEmpty())
        err << u"; did you mean \""_s << closest << u"\"?"_s;
    err << u" (\"vellumark rules\" lists them)\n"_s;
    return 2;
}
