#include "cli/CommandOutput.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// The characters at which a text document ends a line: the line breaks, and the two
// non-characters it keeps as frame markers.
bool EndsALine(QChar character)
{
    return character == u'\n' || character == u'\r' || character == QChar::ParagraphSeparator
        || character == QChar::LineSeparator || character == QChar(0xFDD0) || character == QChar(0xFDD1);
}

} // namespace

QString CopiedText(const QString &composed)
{
    // The box is given the text with CR LF turned into LF; the document then takes CR LF, LF and
    // a lone CR each as one line break, and the copy writes every line break as CR LF. Hence
    // "\r\r\n" gives one line break (the CR LF left after the first step), "\n\r" two.
    QString lines = composed;
    lines.replace(u"\r\n"_s, u"\n"_s);
    QString copied;
    copied.reserve(lines.size() + lines.size() / 8);
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QChar character = lines[index];
        if (character == u'\r' && index + 1 < lines.size() && lines[index + 1] == u'\n')
            character = lines[++index];
        if (EndsALine(character))
            copied += u"\r\n"_s;
        else
            copied += character;
    }
    return copied;
}

QString WithLineEnds(const QString &text, bool lf)
{
    if (!lf)
        return text;
    QString lines = text;
    return lines.replace(u"\r\n"_s, u"\n"_s);
}

void WriteMessage(QTextStream &err, const Message &message)
{
    if (!message.title.isEmpty())
        err << message.title << u"："_s;
    err << message.text << u'\n';
}
