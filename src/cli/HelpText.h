#pragma once
// The commands' help, laid out for the terminal: paragraphs wrapped to its width, and tables of
// options (or commands) beside their descriptions in two columns that never run together. The
// width is the terminal's when standard output is one, 80 otherwise. Widths are counted in the
// terminal's columns: a Chinese character takes two, and a line may break between two of them.

#include <QString>
#include <QStringList>
#include <QStringView>

class HelpText {
public:
    explicit HelpText(qsizetype width);

    // A line as written; one too long for the width breaks at its spaces, and its further lines
    // are indented by `hang`.
    HelpText &line(QStringView text, qsizetype hang = 4);
    // Words wrapped to the width, each line indented by `indent`.
    HelpText &paragraph(QStringView text, qsizetype indent = 0);
    // A table row: the term indented by two, its description from `column` on and wrapped there
    // (from further left where the terminal is too narrow to leave it twenty columns). A term
    // that leaves fewer than two spaces before the column puts the description on the next
    // line, at the column; an empty term continues the row above.
    HelpText &row(QStringView term, QStringView description, qsizetype column);
    HelpText &blank();

    const QString &text() const { return m_text; }

private:
    // The lines of `text` wrapped at `available` columns; the first line may hold `first` columns.
    static QStringList Wrapped(QStringView text, qsizetype available, qsizetype first);

    qsizetype m_width;
    QString m_text;
};

// The columns the text takes on a terminal.
qsizetype DisplayWidth(QStringView text);
