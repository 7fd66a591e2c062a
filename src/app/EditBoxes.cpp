#include "app/EditBoxes.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

QString PlainText(const QPlainTextEdit &box)
{
    QString text = box.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u"\r\n"_s);
    text.replace(QChar::LineSeparator, u"\r\n"_s);
    return text;
}

void SetPlainText(QPlainTextEdit &box, const QString &text)
{
    QString lines = text;
    // Set on the document: the box's own setPlainText lays the text out twice.
    box.document()->setPlainText(lines.replace(u"\r\n"_s, u"\n"_s));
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
