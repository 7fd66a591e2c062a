#include "app/Findings.h"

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
    setObjectName(u"findingsLine"_s);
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
