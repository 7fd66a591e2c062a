#include "cli/HelpText.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The fewest columns a text is wrapped to, however narrow the terminal, and the leftmost column
// a table's descriptions move to on a narrow one.
constexpr qsizetype kNarrowest = 20;
constexpr qsizetype kNarrowestColumn = 4;

// Characters that take two columns: the East Asian wide and full-width ranges.
bool IsWide(char32_t code)
{
    return (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF && code != 0x303F)
        || (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF)
        || (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60)
        || (code >= 0xFFE0 && code <= 0xFFE6) || (code >= 0x20000 && code <= 0x3FFFD);
}

// The character starting at `index`: its code and how many UTF-16 units it takes.
std::pair<char32_t, qsizetype> CharacterAt(QStringView text, qsizetype index)
{
    const QChar c = text[index];
    if (c.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text[index + 1]), 2};
    return {c.unicode(), 1};
}

// Punctuation a line does not begin with.
bool ClosesText(char32_t code)
{
    return code == 0x3001 || code == 0x3002 || code == 0x300D || code == 0x300F || code == 0xFF09 || code == 0xFF0C
        || code == 0xFF1A || code == 0xFF1B || code == 0xFF01 || code == 0xFF1F;
}

// A piece a line may break before, and the spaces before it, which a line keeps between pieces
// and drops where it breaks. A line breaks at spaces, and between two wide characters (Chinese
// has no spaces), except before closing punctuation.
struct Piece {
    QString text;
    qsizetype width = 0;
    qsizetype spaces = 0;
};

QList<Piece> Pieces(QStringView text)
{
    QList<Piece> pieces;
    qsizetype spaces = 0;
    bool afterWide = false;
    for (qsizetype index = 0; index < text.size();) {
        const auto [code, units] = CharacterAt(text, index);
        const QStringView character = text.sliced(index, units);
        index += units;
        if (code == u' ') {
            ++spaces;
            continue;
        }
        const bool wide = IsWide(code);
        const qsizetype width = wide ? 2 : 1;
        if (pieces.isEmpty() || spaces > 0 || (afterWide && wide && !ClosesText(code))) {
            pieces.append({.text = character.toString(), .width = width, .spaces = spaces});
        } else {
            pieces.last().text += character;
            pieces.last().width += width;
        }
        spaces = 0;
        afterWide = wide;
    }
    return pieces;
}

} // namespace

qsizetype DisplayWidth(QStringView text)
{
    qsizetype width = 0;
    for (qsizetype index = 0; index < text.size();) {
        const auto [code, units] = CharacterAt(text, index);
        width += IsWide(code) ? 2 : 1;
        index += units;
    }
    return width;
}

HelpText::HelpText(qsizetype width) : m_width(width)
{
}

QStringList HelpText::Wrapped(QStringView text, qsizetype available, qsizetype first)
{
    QStringList lines;
    QString current;
    qsizetype width = 0;
    qsizetype room = first;
    for (const Piece &piece : Pieces(text)) {
        if (!current.isEmpty() && width + piece.spaces + piece.width > room) {
            lines.append(current);
            current.clear();
            width = 0;
            room = available;
        }
        if (!current.isEmpty()) {
            current += QString(piece.spaces, u' ');
            width += piece.spaces;
        }
        current += piece.text;
        width += piece.width;
    }
    if (!current.isEmpty() || lines.isEmpty())
        lines.append(current);
    return lines;
}

HelpText &HelpText::line(QStringView text, qsizetype hang)
{
    if (DisplayWidth(text) <= m_width) {
        m_text += text;
        m_text += u'\n';
        return *this;
    }
    qsizetype indent = 0;
    while (indent < text.size() && text[indent] == u' ')
        ++indent;
    const QStringList lines =
        Wrapped(text.sliced(indent), std::max(m_width - indent - hang, kNarrowest), m_width - indent);
    for (qsizetype index = 0; index < lines.size(); ++index)
        m_text += QString(indent + (index > 0 ? hang : 0), u' ') + lines[index] + u'\n';
    return *this;
}

HelpText &HelpText::paragraph(QStringView text, qsizetype indent)
{
    const qsizetype available = std::max(m_width - indent, kNarrowest);
    for (const QString &wrapped : Wrapped(text, available, available))
        m_text += QString(indent, u' ') + wrapped + u'\n';
    return *this;
}

HelpText &HelpText::row(QStringView term, QStringView description, qsizetype column)
{
    const QString shown = term.isEmpty() ? QString() : u"  "_s + term.toString();
    if (description.isEmpty())
        return line(shown);
    // A terminal too narrow for the column moves it left, so that a description keeps its
    // fewest columns.
    const qsizetype start = std::min(column, std::max(m_width - kNarrowest, kNarrowestColumn));
    const qsizetype available = std::max(m_width - start, kNarrowest);
    const QStringList lines = Wrapped(description, available, available);
    qsizetype first = 0;
    if (DisplayWidth(shown) + 2 <= start) {
        m_text += shown + QString(start - DisplayWidth(shown), u' ') + lines.first() + u'\n';
        first = 1;
    } else if (!shown.isEmpty()) {
        line(shown); // a term wider than the terminal breaks too
    }
    for (qsizetype index = first; index < lines.size(); ++index)
        m_text += QString(start, u' ') + lines[index] + u'\n';
    return *this;
}

HelpText &HelpText::blank()
{
    m_text += u'\n';
    return *this;
}
