#include "app/pages/ListPage.h"

#include "app/Copying.h"
#include "app/EditBoxes.h"
#include "app/Findings.h"
#include "app/FormControls.h"
#include "app/pages/SnippetPicks.h"
#include "core/ListComposer.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

ListPage::ListPage(QWidget *page)
    : QObject(page)
    , m_rowCount(FindControl<QLineEdit>(page, u"编辑框_列表条数"_s))
    , m_titleLength(FindControl<QLineEdit>(page, u"编辑框_列表标题字数"_s))
    , m_pageSize(FindControl<QLineEdit>(page, u"编辑框_分页大小"_s))
    , m_output(FindControl<QPlainTextEdit>(page, u"编辑框_列表页面"_s))
{
    ConnectSnippetPicks(page, u"列表标签");
    connect(FindControl<QPushButton>(page, u"按钮4"_s), &QPushButton::clicked, this, &ListPage::buildList);
    connect(FindControl<QPushButton>(page, u"按钮5"_s), &QPushButton::clicked, this, &ListPage::copyOutput);
}

void ListPage::buildList()
{
    SetPlainText(*m_output, ComposeList({.rowCount = m_rowCount->text(),
                                         .titleLength = m_titleLength->text(),
                                         .pageSize = m_pageSize->text()}));
    ReportFindings(*m_output);
}

void ListPage::copyOutput()
{
    CopyBoxText(*m_output, MessageIcon::None, u"复制"_s);
}
