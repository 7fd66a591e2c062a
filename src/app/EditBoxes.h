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
void SetPlainText(QPlainTextEdit &box, const QString &text);

// The same for any edit box of the form, single-line or multi-line.
QString BoxText(const QWidget &box);
void SetBoxText(QWidget &box, const QString &text);
