#pragma once
// Page "联系作者": the program's name and version.

#include "app/pages/Page.h"

#include <memory>

namespace Ui {
class ContactPage;
}

class ContactPage : public Page {
    Q_OBJECT
public:
    explicit ContactPage(QWidget *parent = nullptr);
    ~ContactPage() override;

private:
    std::unique_ptr<Ui::ContactPage> m_ui;
};
