/*
 * Converts between texts and numbers and joins texts, treating a null QString as empty. Number
 * reading goes through one regular expression. ToInteger builds on ToNumber, and ToText renders
 * floating values with the shortest fixed-notation output of std::to_chars.
 */
#include "runtime/TextServices.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

template <typename Number>
QString renderShortestPlain(Number value)
{
    if (value == 0)
        return QStringLiteral("0"); // also turns -0 into "0"
    char buffer[512];
    // Without a precision, to_chars gives the shortest text that reads back as the same value, in
    // fixed form; 1e20 gives "100000000000000000000". The buffer is large enough for any double in
    // fixed form.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace

QString ToText(std::int32_t value)
{
    return QString::number(value);
}

QString ToText(float value)
{
    return renderShortestPlain(value);
}

QString ToText(double value)
{
    return renderShortestPlain(value);
}

QString ToText(const QString &text)
{
    // A null text comes back as an empty, non-null text.
    return text.isNull() ? QStringLiteral("") : text;
}

double ToNumber(const QString &text)
{
    static const QRegularExpression plainDecimal(
        QStringLiteral(R"(^\s*([+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+))\s*$)"));
    const auto match = plainDecimal.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    // Digit strings too long for a double match the pattern but do not give a finite value, so
    // they read as 0.
    return ok && std::isfinite(value) ? value : 0;
}

double ToNumber(double value)
{
    return value;
}

std::int32_t ToInteger(const QString &text)
{
    const double value = std::trunc(ToNumber(text));
    // The fraction is dropped before clamping. "-2.9" gives -2, and "3000000000.7" gives
    // 2147483647.
    if (value <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (value >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

std::int32_t ToInteger(std::int32_t value)
{
    return value;
}

QString JoinText(std::initializer_list<QString> pieces)
{
    // Starts non-null, so the result is non-null even with no pieces.
    QString joined = QStringLiteral("");
    for (const QString &piece : pieces)
        joined += piece;
    return joined;
}

bool IsEmptyText(const QString &text)
{
    return text.isEmpty();
}
