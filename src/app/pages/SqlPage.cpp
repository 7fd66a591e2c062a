/*
 * Sets up the SQL page: its output box, the append toggle, and the picks of its group writing into
 * that box.
 */
#include "app/pages/SqlPage.h"

#include "ui_SqlPage.h"

SqlPage::SqlPage(QWidget *parent)
    : Page(parent)
    , m_ui(std::make_unique<Ui::SqlPage>())
{
    m_ui->setupUi(this);
    setOutput(*m_ui->sqlOutput, MessageIcon::Information);
    setAppendToggle(*m_ui->sqlAppendCheck);
    connectPicks(*m_ui->sqlGroup, *m_ui->sqlOutput);
}

SqlPage::~SqlPage() = default;
