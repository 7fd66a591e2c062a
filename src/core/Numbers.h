#pragma once
// Reading the numbers typed into the form's boxes, and writing numbers into tags.
//
// - ReadNumber reads a plain decimal number: an optional sign, ASCII digits with an optional
//   point (".5" and "5." too), surrounded by optional white space. Anything else (the empty text,
//   "abc", "5'", "1e3", "0x10", "inf", full-width digits) reads as 0, and so does a number too
//   large for a double. It looks at each character once, so any length reads in linear time.
// - ReadInteger reads the same texts, drops any fraction (towards zero) and clamps to the int32
//   range, so no text leads to undefined behaviour.
// - NumberText writes a number in plain decimal, never with an exponent: the shortest text that
//   reads back as the same value (4.5, 0.1, 33554432, 100000000000000000000). Negative zero is
//   written as "0", and so are infinity and NaN.
// - A number the program cannot hold reads as 0, like any other number it cannot read: a value
//   beyond single precision where the tag holds a single, a doubled value beyond double
//   precision. No tag ever says "inf" or "nan".

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

double ReadNumber(QStringView text);
// The same reading, with no value where ReadNumber gives 0 for a text that is no number (or too
// large for a double), so that a caller can tell "0" from "abc".
std::optional<double> ParseNumber(QStringView text);
std::int32_t ReadInteger(QStringView text);

// The value in single precision, rounded to nearest; 0 beyond the single range.
float ToSingle(double value);
// Twice the value; 0 when that is beyond the double range.
double Twice(double value);

QString NumberText(std::int32_t value);
QString NumberText(float value);
QString NumberText(double value);
