/*
 * Gathers every rule family's entries into one list sorted by severity, built once on first use,
 * and answers questions about it: by exact id through an index of positions built on the first
 * lookup, by the nearest id for a mistyped name, and as the printed explanation. FindCheckRule and
 * ClosestRuleId both read the list that CheckRules() keeps.
 */
#include "core/CheckRules.h"

#include "core/ClosestName.h"
#include "core/rules/CheckerParts.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The rule families' entries, errors first, then warnings, then notes; within a severity, family
// by family.
QList<CheckRule> makeRules()
{
    QList<CheckRule> rules;
    for (const auto &family : {checker::SyntaxRules, checker::BlockRules, checker::CharacterRules, checker::FunctionRules,
                               checker::NameRules, checker::ValueRules, checker::SiteRules, checker::EngineRules, checker::CommentRules})
        rules.append(family());
    // A stable sort keeps the families' order, and each family's own order, among rules of one
    // severity.
    std::stable_sort(rules.begin(), rules.end(),
                     [](const CheckRule &a, const CheckRule &b) { return int(a.severity) < int(b.severity); });
    return rules;
}

} // namespace

const QList<CheckRule> &CheckRules()
{
    static const QList<CheckRule> rules = makeRules();
    return rules;
}

const CheckRule *FindCheckRule(QStringView id)
{
    // The index holds positions into the static list; for a repeated id the later entry's position
    // wins, as insert replaces.
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> byId;
        for (qsizetype i = 0; i < CheckRules().size(); ++i)
            byId.insert(CheckRules()[i].id, i);
        return byId;
    }();
    const auto found = index.constFind(id.toString());
    return found == index.cend() ? nullptr : &CheckRules()[*found];
}

QString ClosestRuleId(QStringView id)
{
    const QString lower = id.toString().toLower();
    if (lower.isEmpty())
        return {};
    QStringList ids;
    for (const CheckRule &rule : CheckRules()) {
        // An id that starts with the typed text wins at once, in catalogue order, as does an id
        // the typed text starts with once that text has four or more characters.
        if (rule.id.startsWith(lower) || (lower.size() >= 4 && lower.startsWith(rule.id)))
            return rule.id;
        ids.append(rule.id);
    }
    // Otherwise the id fewest edits away is taken, within a third of the typed length and at least
    // two edits: nine letters may be three edits off.
    return ClosestName(lower, ids, std::max<int>(2, int(lower.size() / 3)));
}

QString RuleExplanation(const CheckRule &rule)
{
    QString text = rule.id + u" ("_s + SeverityName(rule.severity) + u"): "_s + rule.title + u"\n\n"_s;
    text += u"DedeCMS：\n  "_s + rule.behaviour + u"\n\n"_s;
    text += u"例：\n"_s;
    for (const QString &line : rule.example.split(u'\n'))
        text += u"  "_s + line + u'\n';
    text += u"\n改正：\n  "_s + rule.fix + u'\n';
    return text;
}
