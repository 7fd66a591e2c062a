#pragma once
// "vellumark rules": the checker's rules, one line each: id, default severity and title.
//
//   vellumark rules
//
// "vellumark check --explain RULE" tells one rule at length; ExplainRule writes that.

#include <QByteArrayList>
#include <QString>

class QTextStream;

int RunRulesCommand(const QByteArrayList &arguments, QTextStream &out, QTextStream &err);

// Writes the rule's explanation to out and returns 0; for an id no rule has, says so on err,
// with the closest id when one is near, and returns 2.
int ExplainRule(const QString &id, QTextStream &out, QTextStream &err);
