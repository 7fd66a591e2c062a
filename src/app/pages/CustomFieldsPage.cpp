#include "app/pages/CustomFieldsPage.h"

#include "app/EditBoxes.h"
#include "app/Findings.h"
#include "app/FormControls.h"
#include "app/Messages.h"
#include "core/AddfieldsComposer.h"
#include "core/BuilderDescriptions.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

CustomFieldsPage::CustomFieldsPage(QWidget *page)
    : QObject(page)
    , m_channelTypeId(FindControl<QLineEdit>(page, u"编辑框_频道类型ID"_s))
    , m_columnId(FindControl<QLineEdit>(page, u"编辑框_自定义栏目"_s))
    , m_fieldNames{FindControl<QLineEdit>(page, u"编辑框_字段名1"_s), FindControl<QLineEdit>(page, u"编辑框_字段名2"_s),
                   FindControl<QLineEdit>(page, u"编辑框_字段名3"_s), FindControl<QLineEdit>(page, u"编辑框_字段名4"_s),
                   FindControl<QLineEdit>(page, u"编辑框_字段名5"_s)}
    , m_sort(FindControl<QComboBox>(page, u"组合框_自定义字段排序"_s))
    , m_rowCount(FindControl<QLineEdit>(page, u"编辑框_自定义条数"_s))
    , m_output(FindControl<QPlainTextEdit>(page, u"编辑框_自定义字段"_s))
{
    connect(FindControl<QPushButton>(page, u"按钮_自定义生成"_s), &QPushButton::clicked, this,
            &CustomFieldsPage::buildBlock);
}

void CustomFieldsPage::buildBlock()
{
    AddfieldsRequest request;
    request.channelTypeId = m_channelTypeId->text();
    request.columnId = m_columnId->text();
    for (std::size_t box = 0; box < m_fieldNames.size(); ++box)
        request.fieldNames[box] = m_fieldNames[box]->text();
    request.sort = ItemValue(AddfieldsSortItems(), m_sort->currentIndex(), AddfieldsSort::None);
    request.rowCount = m_rowCount->text();
    const AddfieldsResult result = ComposeAddfields(request);
    if (result.message)
        ShowMessage(*result.message, m_output->window());
    SetPlainText(*m_output, result.text);
    ReportFindings(*m_output);
}
