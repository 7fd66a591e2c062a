#include "app/pages/CustomFieldsPage.h"

#include "app/pages/ChoiceItems.h"
#include "core/AddfieldsComposer.h"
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
    SetItemValues(*m_ui->addfieldsSortCombo, AddfieldsSortItems());
    connect(m_ui->generateAddfieldsButton, &QPushButton::clicked, this, &CustomFieldsPage::buildBlock);
}

CustomFieldsPage::~CustomFieldsPage() = default;

void CustomFieldsPage::buildBlock()
{
    AddfieldsRequest request;
    request.channelTypeId = m_ui->addfieldsChannelTypeEdit->text();
    request.columnId = m_ui->addfieldsColumnIdEdit->text();
    const QLineEdit *fieldNames[] = {m_ui->fieldName1Edit, m_ui->fieldName2Edit, m_ui->fieldName3Edit,
                                     m_ui->fieldName4Edit, m_ui->fieldName5Edit};
    static_assert(std::size(fieldNames) == std::tuple_size_v<decltype(request.fieldNames)>);
    for (std::size_t box = 0; box < std::size(fieldNames); ++box)
        request.fieldNames[box] = fieldNames[box]->text();
    request.sort = ChosenValue(*m_ui->addfieldsSortCombo, AddfieldsSort::None);
    request.rowCount = m_ui->addfieldsRowsEdit->text();
    const AddfieldsResult result = ComposeAddfields(request);
    if (result.message)
        emit messageRequested(*result.message);
    writeOutput(*m_ui->addfieldsOutput, result.text);
}
