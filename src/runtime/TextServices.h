#pragma once
// Text services of the handlers. Pure functions over QString: no widgets, no application object.
//
// Texts: a null QString is an absent text and behaves as the empty text everywhere.
//
// Choices made here (the handlers' texts depend on them):
// - ToNumber reads a plain decimal number: optional sign, digits with an optional point
//   (".5" and "5." too), surrounded by optional white space. Anything else (the empty text,
//   "abc", "5'", "1e3", "0x10", "inf") reads as 0. A number too large for a double reads as 0.
// - ToInteger reads the same texts, drops any fraction (towards zero) and clamps to the int32
//   range, so no text leads to undefined behaviour.
// - ToText renders a number in plain decimal, never with an exponent: the shortest text that
//   reads back as the same value (4.5, 0.1, 33554432, 100000000000000000000). Negative zero
//   renders as "0".

#include <QString>
#include <QStringList>
#include <cstdint>

QString ToText(std::int32_t value);
QString ToText(float value);
QString ToText(double value);
QString ToText(const QString &text);

double ToNumber(const QString &text);
double ToNumber(double value);

std::int32_t ToInteger(const QString &text);
std::int32_t ToInteger(std::int32_t value);

// The pieces end to end; absent pieces count as empty. The result is never absent.
QString JoinText(std::initializer_list<QString> pieces);

// True exactly when the text is absent or has no characters; one space is not empty.
bool IsEmptyText(const QString &text);
