#pragma once
// Colours for the template text in an output box: DedeCMS tags ({dede:…} and {/dede:…}), their
// attribute names and values, inner [field:…] tags, HTML tags and comments, and SQL keywords in
// a sql="…" attribute; what the template checker finds is underlined where it is (errors with a
// wavy red line, warnings with a dotted amber one). Only the display changes: the document's text
// and the copies taken from it stay byte for byte what they were.
//
// DedeCMS's tags are coloured from the template tokenizer's tokens (core/TemplateTokens.h), the
// same tokens the checker reads, so that a tag is coloured where the checker sees one ("[field:"
// tags also outside a block, for a row template shown on its own). HTML is read line by line,
// carrying over only what a line ends inside (an HTML tag, a quoted value, a comment or a
// script). On every change of the document the checker and the tokenizer read the whole text
// once, then the changed lines are coloured, and the lines outside the change whose tokens or
// findings came or went. A change of more than a few hundred lines is coloured a few hundred
// lines at once and the rest a couple of thousand lines per turn of the event loop, so that
// setting a large text does not wait for its last line to be coloured; a line of more than
// 10,000 characters keeps the text colour (its findings are still underlined).

#include "core/TemplateChecker.h"

#include <QHash>
#include <QList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QTextCursor>


class QPlainTextEdit;
class QTimer;

class TemplateHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    // Colours the box's document from now on, in colours that suit the box's palette (and follow
    // it when it changes). Owned by the box.
    explicit TemplateHighlighter(QPlainTextEdit *box);
    ~TemplateHighlighter() override;

    // The findings of the text as it stands, in text order: those of the text as the program reads
    // it from the box (CR LF line breaks), the same as the status bar shows.
    const QList<Finding> &findings() const { return m_findings; }
    // The site's character set, in whose bytes the checker measures tag headers (GBK until
    // told otherwise: the builders write for a GBK site unless told); the text is checked again
    // when it changes.
    void setSiteCharset(HeaderBytes charset);
    // How many times the checker has read the text: once per change of a non-empty document.
    int checkCount() const { return m_checkCount; }
    // Whether lines are still waiting for their colours (a large change, being coloured on the
    // next turns of the event loop).
    bool isColouring() const { return !m_resume.isEmpty(); }

    // The colours of the parts of a template, derived from a palette: readable on its base colour,
    // light or dark.
    struct Formats {
        QTextCharFormat tag;        // {dede:name … } and {/dede:name}
        QTextCharFormat field;      // [field:name … /]
        QTextCharFormat attribute;  // an attribute name inside either
        QTextCharFormat value;      // an attribute value inside either
        QTextCharFormat sqlKeyword; // SELECT, FROM … inside sql="…"
        QTextCharFormat htmlTag;    // <name and > of an HTML tag
        QTextCharFormat htmlAttribute;
        QTextCharFormat htmlValue;
        QTextCharFormat comment; // <!-- … -->
        QColor errorUnderline;
        QColor warningUnderline;
    };
    static Formats FormatsFor(const QPalette &palette);

    // A stretch of a line under one underline: [start, end) in the line's UTF-16 text.
    struct Underline {
        qsizetype start = 0;
        qsizetype end = 0;
        Severity severity = Severity::Error; // an error's wavy line or a warning's dotted one
        bool operator==(const Underline &) const = default;
    };
    // Where a line's findings are underlined (notes are not). A finding at a tag's brace or
    // bracket covers the tag's header up to the closing one, any other finding the token at its
    // column; where an error's stretch and a warning's meet, the error shows. The stretches come
    // back in order, none overlapping another, none empty, all within the line.
    // One walk of the line, however many findings it has and however their stretches nest: the
    // time taken and the characters underlined grow with the line's length, not with the
    // findings times the line.
    static QList<Underline> PlanUnderlines(QStringView line, QList<Finding> findings);

protected:
    void highlightBlock(const QString &text) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A DedeCMS token in its colour, at its position in the document.
    struct ColouredToken {
        qsizetype start = 0;
        qsizetype length = 0;
        quint8 part = 0;    // which colour (TokenPart in the .cpp)
        bool opens = false; // a tag starts here: "{dede:", "[field:" or an end tag
    };

    void documentChanged(int position, int removed, int added);
    QList<int> checkText(int firstChanged, int lastChanged);
    void readTokens();
    void colourFrom(const QTextBlock &block, int lines);
    void colourRest();
    void colourAll();
    void colourLine(const QString &text);
    QList<ColouredToken>::const_iterator firstTokenOf(qsizetype position) const;
    void underlineFindings(const QString &text, const QList<Finding> &findings);

    QPlainTextEdit *m_box;
    Formats m_formats;
    QList<Finding> m_findings;
    HeaderBytes m_charset = HeaderBytes::Gbk;
    QHash<int, QList<Finding>> m_findingsByBlock; // underlined findings by block number
    QList<ColouredToken> m_tokens;                // the document's DedeCMS tokens, in order
    QList<size_t> m_lineTokens;                   // by block number: what the line's tokens are, hashed
    QList<QTextCursor> m_resume;                  // lines a colouring stopped at, to go on from
    QTimer *m_rest;
    // Lines the colouring under way may still colour (the base class's colouring of the whole
    // document included): the rest waits for the next turns of the event loop.
    int m_linesLeft = 400;
    int m_blockCount = 1;
    int m_checkCount = 0;
};
