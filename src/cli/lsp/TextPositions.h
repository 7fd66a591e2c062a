#pragma once
// Places in a document as the editor names them (a line and a character on it, both 0-based,
// the character counted in UTF-16 code units or in UTF-8 bytes, as agreed at initialize) and as
// the checker names them (a QStringView offset, in UTF-16 code units). Lines end at LF, CR LF or
// a lone CR, as for the checker.

#include <QList>
#include <QString>
#include <QStringView>

enum class PositionEncoding { Utf16, Utf8 };

struct TextPosition {
    int line = 0;
    int character = 0;
    bool operator==(const TextPosition &) const = default;
};

// The lines of one text, found once; the text must outlive it and stay unchanged.
class TextPositions {
public:
    TextPositions(QStringView text, PositionEncoding encoding);

    // The offset of a position. A character past the line's end means the line's end (before its
    // line break); a line past the last means the text's end; a position inside a surrogate pair
    // or a UTF-8 sequence means the character's start.
    qsizetype offset(TextPosition position) const;

    // The position of an offset. Fast for offsets asked for in increasing order on a long line.
    TextPosition position(qsizetype offset) const;

private:
    qsizetype lineEnd(int line) const; // before the line break

    QStringView m_text;
    PositionEncoding m_encoding;
    QList<qsizetype> m_lineStarts;
    // The last UTF-8 position found, to go on from it on the same line.
    mutable qsizetype m_lastOffset = -1;
    mutable TextPosition m_lastPosition;
};

// The UTF-8 length of a stretch of UTF-16 text (half a surrogate pair counts as 3 bytes, as it
// would be replaced).
qsizetype Utf8Length(QStringView text);
