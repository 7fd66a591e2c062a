#pragma once
// Places in a document as the editor names them (a line and a character on it, both 0-based,
// the character counted in UTF-16 code units or in UTF-8 bytes, as agreed at initialize) and as
// the checker names them (a QStringView offset, in UTF-16 code units). Lines end at LF, CR LF or
// a lone CR, as for the checker.

#include <QList>
#include <QString>
#include <QStringView>

enum class PositionEncoding { Utf16, Utf8 };

// A text in two pieces, one after the other: an open document's text while it is typed in, split
// at the place typed at, so that a keystroke does not move the rest of the text.
struct SplitText {
    QStringView head;
    QStringView tail = {};
    qsizetype size() const { return head.size() + tail.size(); }
    QChar operator[](qsizetype index) const { return index < head.size() ? head[index] : tail[index - head.size()]; }
};

struct TextPosition {
    int line = 0;
    int character = 0;
    bool operator==(const TextPosition &) const = default;
};

// The lines of one text, found once and then kept up to date edit by edit: an edit costs the
// lines it touches and the distance from the last edit, not the text's length, so that typing
// in a large document stays cheap. The text must outlive it; after a change the table is told
// of it (edited) before it is asked again.
class TextPositions {
public:
    TextPositions(QStringView text, PositionEncoding encoding) : TextPositions(SplitText{text}, encoding) {}
    TextPositions(SplitText text, PositionEncoding encoding);

    // The text had `removed` code units from `start` on replaced by `inserted` code units; `text`
    // is the text as it is now.
    void edited(SplitText text, qsizetype start, qsizetype removed, qsizetype inserted);
    void edited(QStringView text, qsizetype start, qsizetype removed, qsizetype inserted)
    {
        edited(SplitText{text}, start, removed, inserted);
    }
    // The same text, now held elsewhere.
    void moved(SplitText text) { m_text = text; }

    // The offset of a position. A character past the line's end means the line's end (before its
    // line break); a line past the last means the text's end; a position inside a surrogate pair
    // or a UTF-8 sequence means the character's start.
    qsizetype offset(TextPosition position) const;

    // The position of an offset. Fast for offsets asked for in increasing order on a long line.
    TextPosition position(qsizetype offset) const;

    int lineCount() const { return int(m_lineStarts.size()); }

private:
    qsizetype lineStart(qsizetype line) const
    {
        return m_lineStarts[line] + (line >= m_shiftFrom ? m_shift : 0);
    }
    qsizetype lineEnd(int line) const; // before the line break
    // The index of the line holding the offset.
    int lineOf(qsizetype offset) const;
    // The first line whose start is at or after `offset` (lineCount() when none).
    qsizetype firstLineFrom(qsizetype offset) const;
    // Moves the start of the lines whose stored starts lack the pending shift to `line`.
    void moveShiftTo(qsizetype line);

    SplitText m_text;
    PositionEncoding m_encoding;
    // The start of each line. Those from m_shiftFrom on are stored without m_shift, which an
    // edit before them adds to, so that the lines after an edit are not each moved by it: the
    // shift is carried over lazily, only between the places edited one after another.
    QList<qsizetype> m_lineStarts;
    qsizetype m_shiftFrom = 0;
    qsizetype m_shift = 0;
    // The last UTF-8 position found, to go on from it on the same line.
    mutable qsizetype m_lastOffset = -1;
    mutable TextPosition m_lastPosition;
};

// The UTF-8 length of a stretch of UTF-16 text (half a surrogate pair counts as 3 bytes, as it
// would be replaced).
qsizetype Utf8Length(QStringView text);
