#include "lsp/TextPositions.h"

#include <algorithm>

namespace {

// The UTF-8 bytes of the code unit at `index`, taken with its partner when it begins a pair.
template<typename Text>
int utf8Bytes(const Text &text, qsizetype index, qsizetype *units)
{
    const char16_t u = text[index].unicode();
    *units = 1;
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

// The line starts in text[from, to), in order, each after a line break found there (a CR LF
// counted once, where its CR is); those before `least` left out.
template<typename Text>
QList<qsizetype> lineStartsIn(const Text &text, qsizetype from, qsizetype to, qsizetype least)
{
    QList<qsizetype> starts;
    for (qsizetype index = from; index < to; ++index) {
        const char16_t u = text[index].unicode();
        if (u != u'\n' && u != u'\r')
            continue;
        if (u == u'\r' && index + 1 < text.size() && text[index + 1] == u'\n')
            ++index;
        if (index + 1 >= least)
            starts.append(index + 1);
    }
    return starts;
}

// The UTF-8 length of text[from, to).
qsizetype utf8LengthIn(SplitText text, qsizetype from, qsizetype to)
{
    if (to <= text.head.size())
        return Utf8Length(text.head.sliced(from, to - from));
    if (from >= text.head.size())
        return Utf8Length(text.tail.sliced(from - text.head.size(), to - from));
    qsizetype bytes = 0;
    qsizetype units = 1;
    for (qsizetype index = from; index < to; index += units)
        bytes += utf8Bytes(text, index, &units);
    return bytes;
}

} // namespace

qsizetype Utf8Length(QStringView text)
{
    qsizetype bytes = 0;
    qsizetype units = 1;
    for (qsizetype index = 0; index < text.size(); index += units)
        bytes += utf8Bytes(text, index, &units);
    return bytes;
}

TextPositions::TextPositions(SplitText text, PositionEncoding encoding) : m_text(text), m_encoding(encoding)
{
    m_lineStarts.append(0);
    m_lineStarts.append(lineStartsIn(text, 0, text.size(), 1));
    m_shiftFrom = m_lineStarts.size();
}

qsizetype TextPositions::firstLineFrom(qsizetype offset) const
{
    qsizetype low = 0;
    qsizetype high = m_lineStarts.size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (lineStart(middle) < offset)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int TextPositions::lineOf(qsizetype offset) const
{
    // The last line starting at or before the offset.
    return int(firstLineFrom(offset + 1)) - 1;
}

void TextPositions::moveShiftTo(qsizetype line)
{
    if (m_shift == 0) {
        m_shiftFrom = line;
        return;
    }
    if (m_shiftFrom < line) {
        for (qsizetype index = m_shiftFrom; index < line; ++index)
            m_lineStarts[index] += m_shift;
    } else {
        for (qsizetype index = line; index < m_shiftFrom; ++index)
            m_lineStarts[index] -= m_shift;
    }
    m_shiftFrom = line;
}

void TextPositions::edited(SplitText text, qsizetype start, qsizetype removed, qsizetype inserted)
{
    m_text = text;
    m_lastOffset = -1;
    // A line start depends on the character before it and, for a CR, the one after: those from
    // the character before the edit to the one after it are looked at again. The starts they
    // gave before the edit, from `start` to one after the removed stretch, go.
    const qsizetype least = std::max<qsizetype>(start, 1);
    const qsizetype first = firstLineFrom(least);
    const qsizetype last = firstLineFrom(start + removed + 2); // the first start kept after it
    moveShiftTo(last);
    const QList<qsizetype> found = lineStartsIn(text, std::max<qsizetype>(start - 1, 0),
                                                std::min(start + inserted + 1, text.size()), least);
    QList<qsizetype> kept;
    for (const qsizetype at : found) {
        if (at <= start + inserted + 1)
            kept.append(at);
    }
    const qsizetype replaced = last - first;
    const qsizetype common = std::min(replaced, kept.size());
    for (qsizetype index = 0; index < common; ++index)
        m_lineStarts[first + index] = kept[index];
    if (kept.size() > replaced)
        m_lineStarts.insert(first + common, kept.size() - replaced, 0);
    else if (kept.size() < replaced)
        m_lineStarts.remove(first + common, replaced - kept.size());
    for (qsizetype index = common; index < kept.size(); ++index)
        m_lineStarts[first + index] = kept[index];
    m_shiftFrom = first + kept.size();
    m_shift += inserted - removed;
    if (m_shiftFrom >= m_lineStarts.size())
        m_shift = 0;
}

qsizetype TextPositions::lineEnd(int line) const
{
    if (line + 1 >= m_lineStarts.size())
        return m_text.size();
    qsizetype end = lineStart(line + 1) - 1;
    if (end > lineStart(line) && m_text[end] == u'\n' && m_text[end - 1] == u'\r')
        --end;
    return end;
}

qsizetype TextPositions::offset(TextPosition position) const
{
    if (position.line < 0)
        return 0;
    if (position.line >= m_lineStarts.size())
        return m_text.size();
    const qsizetype start = lineStart(position.line);
    const qsizetype end = lineEnd(position.line);
    const qsizetype wanted = std::max(0, position.character);
    if (m_encoding == PositionEncoding::Utf16) {
        qsizetype at = std::min(start + wanted, end);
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
    const int line = lineOf(offset);
    const qsizetype start = lineStart(line);
    if (m_encoding == PositionEncoding::Utf16)
        return {line, int(offset - start)};
    qsizetype from = start;
    qsizetype bytes = 0;
    if (m_lastOffset >= start && m_lastOffset <= offset && m_lastPosition.line == line) {
        from = m_lastOffset;
        bytes = m_lastPosition.character;
    }
    bytes += utf8LengthIn(m_text, from, offset);
    const TextPosition found{line, int(bytes)};
    // Halfway through a surrogate pair the count cannot be gone on from.
    if (offset == m_text.size() || !QChar::isLowSurrogate(m_text[offset].unicode())) {
        m_lastOffset = offset;
        m_lastPosition = found;
    }
    return found;
}
