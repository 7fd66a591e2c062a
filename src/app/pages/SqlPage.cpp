#include "app/pages/SqlPage.h"

#include "ui_SqlPage.h"

SqlPage::SqlPage(QWidget *parent)
    : Page(parent)
    , m_ui(std::make_unique<Ui::SqlPage>())
{
    m_ui->setupUi(this);
    connectPicks(*m_ui->sqlGroup, *m_ui->sqlOutput);
}

SqlPage::~SqlPage() = default;

QWidget *SqlPage::output() const
{
    return m_ui->sqlOutput;
}

void SqlPage::copyOutput()
{
    requestCopy(*m_ui->sqlOutput, MessageIcon::Information);
}
