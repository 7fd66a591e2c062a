#pragma once
// Reading and writing the form's edit boxes with the program's line breaks.
//
// A multi-line box keeps LF internally while the program's texts have CR LF: the text read from
// a multi-line box has CR LF, and a text written into it reads back unchanged. A single-line box
// keeps whatever it is given.

#include <QString>

class QPlainTextEdit;
class QWidget;

QString PlainText(const QPlainTextEdit &box);
// Shows a text with a line longer than kLongLine characters broken anywhere on screen (the text
// itself keeps every character), so that a box holding a giant tag stays quick.
void SetPlainText(QPlainTextEdit &box, const QString &text);
constexpr qsizetype kLongLine = 2000;

// The same for any edit box of the form, single-line or multi-line.
QString BoxText(const QWidget &box);
void SetBoxText(QWidget &box, const QString &text);
