// Number reading and writing on any typed text and any bit pattern:
// - ReadNumber gives a finite number, and ReadInteger the same number cut towards zero and
//   clamped to the int32 range;
// - NumberText writes plain decimal (a sign, digits, one point at most), never "inf" or "nan",
//   for every double and float, finite or not;
// - a finite double or float written by NumberText reads back as the same value, spaces around
//   it or not, and so does an int32;
// - ToSingle and Twice always give a finite number.
// The input is read as UTF-8 text, as UTF-16 text and, in slices of eight and four bytes, as the
// bits of doubles and floats.
#include "core/Numbers.h"

#include <QString>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz_numbers: %s: %s\n", what, qUtf8Printable(detail));
    std::abort();
}

void expect(bool condition, const char *what, const QString &detail)
{
    if (!condition)
        fail(what, detail);
}

bool isPlainDecimal(const QString &text)
{
    qsizetype at = 0;
    if (at < text.size() && text[at] == u'-')
        ++at;
    qsizetype digits = 0;
    bool point = false;
    for (; at < text.size(); ++at) {
        if (text[at] >= u'0' && text[at] <= u'9')
            ++digits;
        else if (text[at] == u'.' && !point && digits > 0)
            point = true;
        else
            return false;
    }
    return digits > 0 && !text.endsWith(u'.');
}

void checkWritten(const QString &text)
{
    expect(isPlainDecimal(text), "NumberText wrote something other than plain decimal", text);
    expect(!text.contains(u"inf"_s, Qt::CaseInsensitive) && !text.contains(u"nan"_s, Qt::CaseInsensitive),
           "NumberText wrote inf or nan", text);
}

QString doubleDetail(double value)
{
    return QString::number(value, 'g', 17) + u" bits 0x"_s
        + QString::number(std::bit_cast<std::uint64_t>(value), 16);
}

void checkDouble(double value)
{
    const QString text = NumberText(value);
    checkWritten(text);
    if (std::isfinite(value)) {
        expect(ReadNumber(text) == value, "a double does not read back", doubleDetail(value) + u" as "_s + text);
        expect(ReadNumber(u" "_s + text + u"\t"_s) == value, "a double between spaces does not read back", text);
    } else {
        expect(text == u"0"_s, "a number the program cannot hold is not written as 0", text);
    }

    const float single = ToSingle(value);
    expect(std::isfinite(single), "ToSingle gave a number that is not finite", doubleDetail(value));
    const double twice = Twice(value);
    expect(std::isfinite(twice), "Twice gave a number that is not finite", doubleDetail(value));
    if (std::isfinite(value) && std::isfinite(value * 2.0))
        expect(twice == value * 2.0, "Twice is not twice", doubleDetail(value));
}

void checkFloat(float value)
{
    const QString text = NumberText(value);
    checkWritten(text);
    if (std::isfinite(value)) {
        // Read in double precision and held in single precision, as the arclist's summary length is.
        expect(ToSingle(ReadNumber(text)) == value, "a float does not read back",
               QString::number(double(value), 'g', 9) + u" as "_s + text);
    } else {
        expect(text == u"0"_s, "a float the program cannot hold is not written as 0", text);
    }
}

void checkTyped(const QString &typed)
{
    const double number = ReadNumber(typed);
    expect(std::isfinite(number), "ReadNumber gave a number that is not finite", typed);
    const std::int32_t integer = ReadInteger(typed);
    const double cut = std::trunc(number);
    const double lowest = std::numeric_limits<std::int32_t>::min();
    const double highest = std::numeric_limits<std::int32_t>::max();
    const double clamped = cut < lowest ? lowest : (cut > highest ? highest : cut);
    expect(double(integer) == clamped, "ReadInteger is not ReadNumber cut and clamped",
           typed + u" gives "_s + QString::number(integer));
    expect(ReadInteger(NumberText(integer)) == integer, "an int32 does not read back", NumberText(integer));
    checkDouble(number);
    checkFloat(ToSingle(number));
    checkFloat(ToSingle(Twice(number)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkTyped(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));

    // UTF-16 code units as they come, lone surrogates included; copied for their alignment.
    std::vector<char16_t> units(size / 2);
    if (!units.empty())
        std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    checkTyped(QString(reinterpret_cast<const QChar *>(units.data()), qsizetype(units.size())));

    for (std::size_t at = 0; at + sizeof(double) <= size; at += sizeof(double)) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, data + at, sizeof bits);
        checkDouble(std::bit_cast<double>(bits));
    }
    for (std::size_t at = 0; at + sizeof(float) <= size; at += sizeof(float)) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, data + at, sizeof bits);
        checkFloat(std::bit_cast<float>(bits));
    }
    return 0;
}
