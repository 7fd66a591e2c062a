#pragma once
// Page "自定义字段": the arclist block with custom fields (addfields).

#include "app/pages/Page.h"

#include <memory>

namespace Ui {
class CustomFieldsPage;
}

class CustomFieldsPage : public Page {
    Q_OBJECT
public:
    explicit CustomFieldsPage(QWidget *parent = nullptr);
    ~CustomFieldsPage() override;

    void buildBlock();
    // "选择字段…": a list of the fields of the model the 频道类型ID box names (of every model of the
    // site while it names none) to tick; those ticked fill 字段名1 to 5 in the list's order, the
    // boxes left over emptied. Shown only once a site's models are known.
    void pickFields();

protected:
    void siteChanged() override;

private:
    std::unique_ptr<Ui::CustomFieldsPage> m_ui;
};
