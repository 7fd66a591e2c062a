#include "app/Findings.h"

#include "app/FormWidgets.h"

#include <QEvent>
#include <QFontMetrics>

using namespace Qt::StringLiterals;

namespace {

QString severityCaption(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return u"错误"_s;
    case Severity::Warning:
        return u"警告"_s;
    case Severity::Note:
        return u"提示"_s;
    }
    Q_UNREACHABLE();
}

QString describe(const Finding &finding)
{
    return u"%1 第%2行第%3列：%4"_s.arg(severityCaption(finding.severity)).arg(finding.line).arg(finding.column)
        .arg(finding.message);
}

// A status line wider than any screen is never shown whole: what is past this many characters
// is not measured.
constexpr qsizetype kLongestLine = 1000;
// The tooltip lists this many findings at most, each cut to this many characters.
constexpr qsizetype kTooltipFindings = 30;
constexpr qsizetype kTooltipLine = 300;
// The hue of an error, as the output boxes underline one.
const QColor kErrorColour(220, 0, 0);

QString cut(const QString &text, qsizetype length)
{
    return text.size() <= length ? text : text.first(length) + u'…';
}

} // namespace

FindingsLine::FindingsLine(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(u"findingsLine"_s);
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void FindingsLine::show(const QList<Finding> &findings)
{
    QList<Finding> shown; // errors and warnings; notes only go into the list
    for (const Finding &finding : findings) {
        if (finding.severity != Severity::Note)
            shown.append(finding);
    }
    m_findingsLine.clear();
    m_findingsTip.clear();
    if (!shown.isEmpty()) {
        const QString first = cut(describe(shown.first()), kLongestLine);
        m_findingsLine = shown.size() == 1 ? first : u"%1（共 %2 条）"_s.arg(first).arg(shown.size());
        QStringList all;
        for (const Finding &finding : findings.first(std::min(findings.size(), kTooltipFindings)))
            all.append(cut(describe(finding), kTooltipLine));
        if (findings.size() > kTooltipFindings)
            all.append(u"……（共 %1 条）"_s.arg(findings.size()));
        m_findingsTip = all.join(u'\n');
    }
    showCurrent();
}

void FindingsLine::showInputProblem(const QString &message)
{
    m_inputProblem = message;
    showCurrent();
    applyColour();
}

void FindingsLine::showCurrent()
{
    m_line = m_inputProblem.isEmpty() ? m_findingsLine : m_inputProblem;
    setToolTip(m_inputProblem.isEmpty() ? m_findingsTip : m_inputProblem);
    if (m_line.isEmpty())
        clear();
    else
        fitText();
}

void FindingsLine::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_lineHeight = 0;
    if (event->type() == QEvent::PaletteChange && !m_applyingColour)
        applyColour();
}

void FindingsLine::applyColour()
{
    // Only the text colour is the line's own, and only while it says an input's message: every
    // other role follows the theme.
    QPalette colours;
    if (!m_inputProblem.isEmpty())
        colours.setColor(QPalette::WindowText, ReadableOn(kErrorColour, palette().color(QPalette::Window)));
    m_applyingColour = true;
    setPalette(colours);
    m_applyingColour = false;
}

QSize FindingsLine::sizeHint() const
{
    // One line of both scripts (the CJK font's line is taller than the Latin one's), whatever the
    // line holds now, so that it never changes height. The width is the status bar's to give (the
    // size policy ignores a hint): the text is fitted to it. Measured once per font and style.
    if (m_lineHeight == 0) {
        const QMargins margins = contentsMargins();
        m_lineHeight = fontMetrics().boundingRect(QRect(), Qt::TextSingleLine, u"错误 Ag"_s).height() + 2 * margin()
            + margins.top() + margins.bottom();
    }
    return {0, m_lineHeight};
}

QSize FindingsLine::minimumSizeHint() const
{
    return sizeHint();
}

void FindingsLine::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    fitText();
}

void FindingsLine::fitText()
{
    const QString fitted = fontMetrics().elidedText(m_line, Qt::ElideRight, contentsRect().width());
    if (fitted != text())
        setText(fitted);
}
