#include "app/pages/CustomFieldsPage.h"

#include "ui_CustomFieldsPage.h"

using namespace Qt::StringLiterals;

CustomFieldsPage::CustomFieldsPage(QWidget *parent)
    : Page(parent)
    , m_ui(std::make_unique<Ui::CustomFieldsPage>())
{
    m_ui->setupUi(this);
    setOutput(*m_ui->addfieldsOutput, MessageIcon::Information);
    setAppendToggle(*m_ui->addfieldsAppendCheck);
    addBuilder(u"addfields"_s, *m_ui->addfieldsChannelTypeEdit, *m_ui->generateAddfieldsButton);
    const QString addfields = u"addfields"_s;
    bind(addfields, u"channel-type-id"_s, *m_ui->addfieldsChannelTypeEdit);
    bind(addfields, u"column-id"_s, *m_ui->addfieldsColumnIdEdit);
    bind(addfields, u"field1"_s, *m_ui->fieldName1Edit);
    bind(addfields, u"field2"_s, *m_ui->fieldName2Edit);
    bind(addfields, u"field3"_s, *m_ui->fieldName3Edit);
    bind(addfields, u"field4"_s, *m_ui->fieldName4Edit);
    bind(addfields, u"field5"_s, *m_ui->fieldName5Edit);
    bind(addfields, u"sort"_s, *m_ui->addfieldsSortCombo);
    bind(addfields, u"rows"_s, *m_ui->addfieldsRowsEdit);
    connect(m_ui->generateAddfieldsButton, &QPushButton::clicked, this, &CustomFieldsPage::buildBlock);
}

CustomFieldsPage::~CustomFieldsPage() = default;

void CustomFieldsPage::buildBlock()
{
    const ComposedText result = compose(u"addfields"_s);
    for (const Message &message : result.messages)
        emit messageRequested(message);
    writeOutput(*m_ui->addfieldsOutput, result.text.value_or(QString()));
}
