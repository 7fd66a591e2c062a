#pragma once
// Counting a text's bytes as the program's texts are counted: in the GBK code page. Header-only,
// so that the core tests can use it without the widgets.

#include <QString>
#include <QStringEncoder>

// The length of a text in bytes of the GBK code page. A text GBK cannot hold is a mistake in
// the test, not a count.
inline qsizetype GbkSize(const QString &text)
{
    QStringEncoder gbk("GBK");
    if (!gbk.isValid())
        qFatal("This Qt has no GBK encoder");
    const QByteArray bytes = gbk.encode(text);
    if (gbk.hasError())
        qFatal("The text has characters outside GBK");
    return bytes.size();
}
