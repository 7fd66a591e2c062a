#pragma once
// The catalogue of the template checker's rules: for each rule id a finding can carry, its
// default severity, a one-line title and, for "vellumark check --explain", what DedeCMS does
// with such a text, an example and the fix. Each rule family (rules/*Rules.cpp) keeps its
// entries beside the code that finds them; the catalogue gathers them. "vellumark rules" lists
// it; settings files and inline comments name rules by these ids.

#include "core/TemplateChecker.h"

#include <QList>
#include <QString>
#include <QStringView>

struct CheckRule {
    QString id;        // as Finding::rule carries it
    Severity severity; // the severity the checker gives it
    QString title;     // one line
    QString behaviour; // what DedeCMS does with such a text
    QString example;   // a text that sets the rule off
    QString right;     // the same written as DedeCMS reads it: sets off no error or warning
    QString fix;       // how to write it instead
    bool fromChecker = true; // false: found by vellumark's own reading of its comments
};

// Every rule, grouped by severity (errors first), each id once.
const QList<CheckRule> &CheckRules();

// The rule with this id, or nullptr.
const CheckRule *FindCheckRule(QStringView id);

// The catalogued id closest to a mistyped one (a few letters off, or one word a prefix of the
// other), or an empty string when none is close.
QString ClosestRuleId(QStringView id);

// The explanation as "vellumark check --explain" prints it: id, severity and title, then what
// DedeCMS does, the example and the fix, each under a heading; ends with a line break.
QString RuleExplanation(const CheckRule &rule);

// The rule found in inline comments that name a rule no catalogue entry has.
inline constexpr char16_t kUnknownRuleInComment[] = u"unknown-rule-in-comment";
