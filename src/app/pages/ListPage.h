#pragma once
// Page "列表标签": the list block (with each row's date and summary when checked), the fifteen
// picks of list-page tags and its copy button.

#include "app/pages/Page.h"

#include <memory>

namespace Ui {
class ListPage;
}

class ListPage : public Page {
    Q_OBJECT
public:
    explicit ListPage(QWidget *parent = nullptr);
    ~ListPage() override;

    void buildList();

private:
    std::unique_ptr<Ui::ListPage> m_ui;
};
