#include "app/EditBoxes.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

using namespace Qt::StringLiterals;

QString PlainText(const QPlainTextEdit &box)
{
    const QString raw = box.document()->toRawText();
    // Each paragraph separator (between lines) and line separator (a line broken within one)
    // becomes CR LF. The separators are found first, then the text between them copied: one
    // allocation and one copy of the text, however many lines it has.
    QList<qsizetype> breaks;
    qsizetype paragraph = raw.indexOf(QChar::ParagraphSeparator);
    qsizetype line = raw.indexOf(QChar::LineSeparator);
    while (paragraph >= 0 || line >= 0) {
        if (line < 0 || (paragraph >= 0 && paragraph < line)) {
            breaks.append(paragraph);
            paragraph = raw.indexOf(QChar::ParagraphSeparator, paragraph + 1);
        } else {
            breaks.append(line);
            line = raw.indexOf(QChar::LineSeparator, line + 1);
        }
    }
    if (breaks.isEmpty())
        return raw;
    QString text(raw.size() + breaks.size(), Qt::Uninitialized);
    QChar *out = text.data();
    qsizetype from = 0;
    for (const qsizetype at : std::as_const(breaks)) {
        out = std::copy(raw.cbegin() + from, raw.cbegin() + at, out);
        *out++ = u'\r';
        *out++ = u'\n';
        from = at + 1;
    }
    std::copy(raw.cbegin() + from, raw.cend(), out);
    return text;
}

namespace {

// The length of the text's longest line.
qsizetype longestLine(QStringView text)
{
    qsizetype longest = 0;
    qsizetype start = 0;
    for (qsizetype end = text.indexOf(u'\n'); ; end = text.indexOf(u'\n', start)) {
        longest = std::max(longest, (end < 0 ? text.size() : end) - start);
        if (end < 0)
            return longest;
        start = end + 1;
    }
}

} // namespace

void SetPlainText(QPlainTextEdit &box, const QString &text)
{
    QString lines = text;
    lines.replace(u"\r\n"_s, u"\n"_s);
    // Qt lays out a long line without spaces at word boundaries in time that grows with the
    // square of its length; broken anywhere, in time that grows with its length. Chosen while the
    // box is empty, so that the old text is not laid out again.
    const QTextOption::WrapMode wrap = longestLine(lines) > kLongLine ? QTextOption::WrapAnywhere
                                                                      : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (box.wordWrapMode() != wrap) {
        box.document()->clear();
        box.setWordWrapMode(wrap);
    }
    // Set on the document: the box's own setPlainText lays the text out twice.
    box.document()->setPlainText(lines);
}

QString BoxText(const QWidget &box)
{
    if (const auto *multiLine = qobject_cast<const QPlainTextEdit *>(&box))
        return PlainText(*multiLine);
    return qobject_cast<const QLineEdit *>(&box)->text();
}

void SetBoxText(QWidget &box, const QString &text)
{
    if (auto *multiLine = qobject_cast<QPlainTextEdit *>(&box))
        SetPlainText(*multiLine, text);
    else
        qobject_cast<QLineEdit *>(&box)->setText(text);
}
