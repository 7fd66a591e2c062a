#include "app/FormWidgets.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QValidator>

using namespace Qt::StringLiterals;

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
        || c == QChar(0x0085) || c == u'\v' || c == u'\f';
}

// Checks every edit of a single-line box. It finds what the edit inserted (the new text against
// the last one, by their common start and end), keeps its first line only, and drops half a
// character left where the box's length limit cut the insertion.
class SingleLineValidator : public QValidator {
public:
    explicit SingleLineValidator(QLineEdit *box)
        : QValidator(box)
    {
        m_last = box->text();
        connect(box, &QLineEdit::textChanged, this, [this](const QString &text) { m_last = text; });
    }

    State validate(QString &input, int &position) const override
    {
        qsizetype start = 0;
        const qsizetype shorter = std::min(input.size(), m_last.size());
        while (start < shorter && input[start] == m_last[start])
            ++start;
        qsizetype end = 0;
        while (end < shorter - start && input[input.size() - 1 - end] == m_last[m_last.size() - 1 - end])
            ++end;
        QString inserted = input.mid(start, input.size() - start - end);
        const auto lineBreak = std::find_if(inserted.cbegin(), inserted.cend(), isLineBreak);
        bool changed = lineBreak != inserted.cend();
        if (changed)
            inserted.truncate(lineBreak - inserted.cbegin());
        if (!inserted.isEmpty() && inserted.back().isHighSurrogate()) {
            inserted.chop(1);
            changed = true;
        }
        if (changed) {
            input = input.left(start) + inserted + input.right(end);
            position = int(start + inserted.size());
        }
        return Acceptable;
    }

private:
    QString m_last;
};

} // namespace

FormRadioButton::FormRadioButton(const QString &caption, bool indicatorOnly, QWidget *parent)
    : QRadioButton(caption, parent)
    , m_indicatorOnly(indicatorOnly)
{
}

bool FormRadioButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void FormPushButton::keyPressEvent(QKeyEvent *event)
{
    const bool returnKey = event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier;
    const bool enterKey = event->key() == Qt::Key_Enter && (event->modifiers() & ~Qt::KeypadModifier) == 0;
    if (returnKey || enterKey)
        animateClick();
    else
        QPushButton::keyPressEvent(event);
}

QMimeData *FormTextEdit::createMimeDataFromSelection() const
{
    // The raw text, as the copy buttons take it: a plain-text conversion would turn non-breaking
    // spaces into ordinary ones.
    auto *mime = new QMimeData;
    QString text = textCursor().selection().toRawText();
    text.replace(QChar::ParagraphSeparator, u"\r\n"_s);
    text.replace(QChar::LineSeparator, u"\r\n"_s);
    mime->setText(text);
    return mime;
}

FormLineEdit::FormLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setValidator(new SingleLineValidator(this));
}
