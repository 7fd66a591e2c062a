/*
 * Builds the table of line starts once. After that, UTF-16 conversions are plain arithmetic on the
 * table, while UTF-8 conversions walk the code units and add up their bytes with utf8Bytes.
 * position() remembers its last UTF-8 answer so that a later, larger offset on the same line only
 * scans the new part.
 */
#include "cli/lsp/TextPositions.h"

#include <algorithm>

namespace {

// The UTF-8 bytes of the code unit at `index`, taken with its partner when it begins a pair.
int utf8Bytes(QStringView text, qsizetype index, qsizetype *units)
{
    const char16_t u = text[index].unicode();
    *units = 1;
    // A lone surrogate, high or low, is not matched by the pair test and gets 3 bytes.
    if (u < 0x80)
        return 1;
    if (u < 0x800)
        return 2;
    if (QChar::isHighSurrogate(u) && index + 1 < text.size() && QChar::isLowSurrogate(text[index + 1].unicode())) {
        *units = 2;
        return 4;
    }
    return 3;
}

} // namespace

qsizetype Utf8Length(QStringView text)
{
    qsizetype bytes = 0;
    qsizetype units = 1;
    // units becomes 2 after a valid pair, so a pair is counted once. For "a€😀" the total is 1 + 3
    // + 4 = 8.
    for (qsizetype index = 0; index < text.size(); index += units)
        bytes += utf8Bytes(text, index, &units);
    return bytes;
}

TextPositions::TextPositions(QStringView text, PositionEncoding encoding) : m_text(text), m_encoding(encoding)
{
    m_lineStarts.append(0);
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char16_t u = text[index].unicode();
        // Skipping the LF here leaves u still holding CR, so the line start is recorded just once,
        // after the LF. For "a\r\nb" the starts are 0 and 3.
        if (u == u'\r' && index + 1 < text.size() && text[index + 1] == u'\n')
            ++index;
        if (u == u'\n' || u == u'\r')
            m_lineStarts.append(index + 1);
    }
}

qsizetype TextPositions::lineEnd(int line) const
{
    if (line + 1 >= m_lineStarts.size())
        return m_text.size();
    qsizetype end = m_lineStarts[line + 1] - 1;
    if (end > m_lineStarts[line] && m_text[end] == u'\n' && m_text[end - 1] == u'\r')
        --end;
    return end;
}

qsizetype TextPositions::offset(TextPosition position) const
{
    if (position.line < 0)
        return 0;
    if (position.line >= m_lineStarts.size())
        return m_text.size();
    const qsizetype start = m_lineStarts[position.line];
    const qsizetype end = lineEnd(position.line);
    const qsizetype wanted = std::max(0, position.character);
    if (m_encoding == PositionEncoding::Utf16) {
        qsizetype at = std::min(start + wanted, end);
        // Clamping to the line's end means a character past it lands before the break. Landing on
        // the second half of a pair moves back to the pair's start.
        if (at > start && at < end && QChar::isLowSurrogate(m_text[at].unicode())
            && QChar::isHighSurrogate(m_text[at - 1].unicode()))
            --at;
        return at;
    }
    qsizetype at = start;
    qsizetype bytes = 0;
    qsizetype units = 1;
    while (at < end) {
        const int size = utf8Bytes(m_text, at, &units);
        // The walk stops before any character that would go past the wanted count. For "€x" with
        // character 2, the 3-byte € is too many, so the result is the line's start.
        if (bytes + size > wanted)
            break;
        bytes += size;
        at += units;
    }
    return at;
}

TextPosition TextPositions::position(qsizetype offset) const
{
    offset = std::clamp<qsizetype>(offset, 0, m_text.size());
    const auto after = std::upper_bound(m_lineStarts.cbegin(), m_lineStarts.cend(), offset);
    // lineStarts[0] is 0 and the offset is clamped to at least 0, so upper_bound never returns the
    // first entry and line is never negative.
    const int line = int(after - m_lineStarts.cbegin()) - 1;
    const qsizetype start = m_lineStarts[line];
    if (m_encoding == PositionEncoding::Utf16)
        return {line, int(offset - start)};
    qsizetype from = start;
    qsizetype bytes = 0;
    // The cached answer is only reused on the same line and at or before the offset, because the
    // count can only move forward from it.
    if (m_lastOffset >= start && m_lastOffset <= offset && m_lastPosition.line == line) {
        from = m_lastOffset;
        bytes = m_lastPosition.character;
    }
    bytes += Utf8Length(m_text.sliced(from, offset - from));
    const TextPosition found{line, int(bytes)};
    // Halfway through a surrogate pair the count cannot be gone on from.
    if (offset == m_text.size() || !QChar::isLowSurrogate(m_text[offset].unicode())) {
        m_lastOffset = offset;
        m_lastPosition = found;
    }
    return found;
}
