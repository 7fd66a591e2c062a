#pragma once
// Page "首页标签": the header and footer tags, the channel navigation block and the arclist
// block in five styles or with a template of the user's own.

#include "app/pages/Page.h"

#include <memory>

namespace Ui {
class HomePage;
}

class HomePage : public Page {
    Q_OBJECT
public:
    explicit HomePage(QWidget *parent = nullptr);
    ~HomePage() override;

    void buildArclist();
    // Empties the input boxes and the output box and puts the five combo boxes on their first
    // item. The initial "1", "5" and "10" are not restored; the checked style stays.
    void clearArclist();
    void buildChannel();

private:
    std::unique_ptr<Ui::HomePage> m_ui;
};
