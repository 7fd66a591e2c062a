#include "app/Findings.h"

#include "app/EditBoxes.h"
#include "app/TemplateHighlighter.h"

#include <QMainWindow>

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

} // namespace

FindingsLine::FindingsLine(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(u"检查结果"_s);
    setTextFormat(Qt::PlainText);
}

void FindingsLine::show(const QList<Finding> &findings)
{
    QList<Finding> shown; // errors and warnings; notes only go into the list
    for (const Finding &finding : findings) {
        if (finding.severity != Severity::Note)
            shown.append(finding);
    }
    if (shown.isEmpty()) {
        clear();
        setToolTip(QString());
        return;
    }
    const QString first = describe(shown.first());
    setText(shown.size() == 1 ? first : u"%1（共 %2 条）"_s.arg(first).arg(shown.size()));
    QStringList all;
    for (const Finding &finding : findings)
        all.append(describe(finding));
    setToolTip(all.join(u'\n'));
}

void ReportFindings(const QWidget &outputBox)
{
    auto *line = outputBox.window()->findChild<FindingsLine *>();
    if (!line)
        return;
    // A multi-line box's colours have read its text with the checker already, on its last change.
    if (const auto *colours = outputBox.findChild<TemplateHighlighter *>(QString(), Qt::FindDirectChildrenOnly))
        line->show(colours->findings());
    else
        line->show(CheckTemplate(BoxText(outputBox)));
}
