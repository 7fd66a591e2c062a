#pragma once
// Page "内容标签": the picks of content-page tags and their copy button.

#include "app/pages/Page.h"

#include <memory>

namespace Ui {
class ContentPage;
}

class ContentPage : public Page {
    Q_OBJECT
public:
    explicit ContentPage(QWidget *parent = nullptr);
    ~ContentPage() override;

private:
    std::unique_ptr<Ui::ContentPage> m_ui;
};
