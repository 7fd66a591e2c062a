/*
 * Builds the content-tag page from its form. Every pick in the five tag groups writes its
 * catalogue text into the one output box, and the copy button copies that box with an information
 * confirmation.
 */
#include "app/pages/ContentPage.h"

#include "ui_ContentPage.h"

ContentPage::ContentPage(QWidget *parent)
    : Page(parent)
    , m_ui(std::make_unique<Ui::ContentPage>())
{
    m_ui->setupUi(this);
    setOutput(*m_ui->contentOutput, MessageIcon::Information);
    setAppendToggle(*m_ui->contentAppendCheck);
    for (const QWidget *group : {m_ui->articleGroup, m_ui->softwarePageGroup, m_ui->classifiedPageGroup,
                                 m_ui->pageToolsGroup, m_ui->shopGroup})
        connectPicks(*group, *m_ui->contentOutput);
    connect(m_ui->copyContentButton, &QPushButton::clicked, this, &ContentPage::copyMainOutput);
}

ContentPage::~ContentPage() = default;
