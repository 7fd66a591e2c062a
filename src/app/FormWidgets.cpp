#include "app/FormWidgets.h"

#include "app/TemplateHighlighter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QValidator>

#include <cmath>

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

FormRadioButton::FormRadioButton(QWidget *parent)
    : QRadioButton(parent)
{
}

void FormRadioButton::setIndicatorOnly(bool indicatorOnly)
{
    m_indicatorOnly = indicatorOnly;
    updateGeometry();
    update();
}

QSize FormRadioButton::sizeHint() const
{
    if (!m_indicatorOnly)
        return QRadioButton::sizeHint();
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    const QSize indicator(style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, this),
                          style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &option, this));
    return style()->sizeFromContents(QStyle::CT_RadioButton, &option, indicator, this);
}

QSize FormRadioButton::minimumSizeHint() const
{
    return m_indicatorOnly ? sizeHint() : QRadioButton::minimumSizeHint();
}

void FormRadioButton::paintEvent(QPaintEvent *event)
{
    if (!m_indicatorOnly) {
        QRadioButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_RadioButton, option);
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

FormTextEdit::FormTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_highlighter(nullptr)
{
    // Tab and Shift+Tab move the focus on, as in any form: a TAB typed into an output box would
    // trap keyboard users and change the copied text unseen.
    setTabChangesFocus(true);
    // Attached while the box is empty, so that every text is coloured as it is set.
    m_highlighter = new TemplateHighlighter(this);
}

QList<Finding> FormTextEdit::findings() const
{
    return m_highlighter->findings();
}

void FormTextEdit::setSiteCharset(HeaderBytes charset)
{
    m_highlighter->setSiteCharset(charset);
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
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Cut between characters, a full box may hold one less than the limit.
        if (text.size() >= maxLength() - 1)
            QToolTip::showText(mapToGlobal(QPoint(0, height())),
                               u"最多 %1 个字符：DedeCMS 会丢掉标签头超过 1024 字节的整个标签"_s.arg(maxLength()), this);
    });
}

void FormLineEdit::setCharacters(int characters)
{
    m_characters = characters;
    updateGeometry();
}

QSize FormLineEdit::sizeHint() const
{
    QSize hint = QLineEdit::sizeHint();
    if (m_characters > 0) {
        // QLineEdit's hint less the room of its own 17 characters, plus ours.
        const int digit = fontMetrics().horizontalAdvance(u'0');
        hint.setWidth(hint.width() - 17 * fontMetrics().horizontalAdvance(u'x') + m_characters * digit);
    }
    return hint;
}

namespace {

double relativeLuminance(const QColor &colour)
{
    const auto linear = [](float channel) {
        return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor &accent, const QColor &background)
{
    constexpr double kReadable = 4.5;
    if (ContrastRatio(accent, background) >= kReadable)
        return accent;
    const QColor hsl = accent.toHsl();
    const float hue = hsl.hslHueF();
    const float saturation = hsl.hslSaturationF();
    // Towards black on a light background, towards white on a dark one: the lightness closest to
    // the accent's own that reads, found by halving the interval between the two.
    const bool darker = relativeLuminance(background) > 0.18;
    float readable = darker ? 0.0f : 1.0f;
    float unreadable = hsl.lightnessF();
    for (int step = 0; step < 20; ++step) {
        const float middle = (readable + unreadable) / 2;
        if (ContrastRatio(QColor::fromHslF(hue, saturation, middle), background) >= kReadable)
            readable = middle;
        else
            unreadable = middle;
    }
    return QColor::fromHslF(hue, saturation, readable).toRgb();
}

AccentLabel::AccentLabel(QWidget *parent)
    : QLabel(parent)
{
}

void AccentLabel::setAccent(const QColor &accent)
{
    m_accent = accent;
    applyAccent();
}

void AccentLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !m_applying)
        applyAccent();
}

void AccentLabel::applyAccent()
{
    // Only the text colour is the label's own: every other role, the background among them,
    // follows the theme.
    QPalette colours;
    colours.setColor(QPalette::WindowText, ReadableOn(m_accent, palette().color(QPalette::Window)));
    m_applying = true;
    setPalette(colours);
    m_applying = false;
}
