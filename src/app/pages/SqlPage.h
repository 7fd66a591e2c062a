#pragma once
// Page "SQL调用整理": the picks of sql blocks.

#include "app/pages/Page.h"

#include <memory>

namespace Ui {
class SqlPage;
}

class SqlPage : public Page {
    Q_OBJECT
public:
    explicit SqlPage(QWidget *parent = nullptr);
    ~SqlPage() override;

private:
    std::unique_ptr<Ui::SqlPage> m_ui;
};
