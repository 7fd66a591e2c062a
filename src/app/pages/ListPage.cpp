/*
 * Builds the list page. The list builder's six inputs compose the list block into the main output
 * box. Four pick groups write their catalogue texts: two into that box and two into boxes of their
 * own. Copies of the main box are confirmed without an icon, under the title "复制".
 */
#include "app/pages/ListPage.h"

#include "ui_ListPage.h"

using namespace Qt::StringLiterals;

ListPage::ListPage(QWidget *parent)
    : Page(parent)
    , m_ui(std::make_unique<Ui::ListPage>())
{
    m_ui->setupUi(this);
    setOutput(*m_ui->listOutput, MessageIcon::None, u"复制"_s);
    setAppendToggle(*m_ui->listAppendCheck);
    addBuilder(u"list"_s, *m_ui->listRowsEdit, *m_ui->generateListButton);
    const QString list = u"list"_s;
    bind(list, u"rows"_s, *m_ui->listRowsEdit);
    bind(list, u"title-length"_s, *m_ui->listTitleLengthEdit);
    bind(list, u"page-size"_s, *m_ui->listPageSizeEdit);
    bind(list, u"date"_s, *m_ui->listDateCheck);
    bind(list, u"summary"_s, *m_ui->listSummaryCheck);
    bind(list, u"summary-length"_s, *m_ui->listSummaryLengthEdit);
    connectPicks(*m_ui->listGroup, *m_ui->listOutput);
    connectPicks(*m_ui->classifiedListGroup, *m_ui->listOutput);
    connectPicks(*m_ui->softwareListGroup, *m_ui->softwareListOutput);
    connectPicks(*m_ui->productListGroup, *m_ui->productListOutput);
    connect(m_ui->generateListButton, &QPushButton::clicked, this, &ListPage::buildList);
    connect(m_ui->copyListButton, &QPushButton::clicked, this, &ListPage::copyMainOutput);
}

ListPage::~ListPage() = default;

void ListPage::buildList()
{
    // Only the composed text is used; the core's messages are not emitted. With no text, an empty
    // string is written.
    writeOutput(*m_ui->listOutput, compose(u"list"_s).text.value_or(QString()));
}
