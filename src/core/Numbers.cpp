#include "core/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The white space allowed around a number: Unicode white space, and U+180E, which older Unicode
// versions (and so regular-expression engines) still count as a space.
bool isBlank(QChar c)
{
    return c.isSpace() || c == QChar(0x180E);
}

template <typename Number>
QString shortestPlainText(Number value)
{
    // Also turns -0 into "0". Infinity and NaN have no plain decimal text: like any number the
    // program cannot hold, they are written as 0 rather than as "inf" or "nan".
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace

std::optional<double> ParseNumber(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;

    qsizetype position = begin;
    if (position < end && (text[position] == u'+' || text[position] == u'-'))
        ++position;
    qsizetype digits = 0;
    bool point = false;
    for (; position < end; ++position) {
        if (isAsciiDigit(text[position])) {
            ++digits;
        } else if (text[position] == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;

    bool ok = false;
    const double value = text.sliced(begin, end - begin).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double ReadNumber(QStringView text)
{
    return ParseNumber(text).value_or(0);
}

std::int32_t ReadInteger(QStringView text)
{
    const double value = std::trunc(ReadNumber(text));
    if (value <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (value >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

float ToSingle(double value)
{
    // Checked before the conversion: converting a double beyond the float range is undefined.
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        return 0;
    const float single = static_cast<float>(value);
    return std::isfinite(single) ? single : 0; // rounding up at the very edge of the range
}

double Twice(double value)
{
    const double twice = value * 2.0;
    return std::isfinite(twice) ? twice : 0;
}

QString NumberText(std::int32_t value)
{
    return QString::number(value);
}

QString NumberText(float value)
{
    return shortestPlainText(value);
}

QString NumberText(double value)
{
    return shortestPlainText(value);
}
