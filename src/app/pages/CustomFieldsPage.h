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

private:
    std::unique_ptr<Ui::CustomFieldsPage> m_ui;
};
