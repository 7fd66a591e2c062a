#pragma once
// Page " 幻灯片": the Flash slideshow script, the HTML5 slideshow and their copy button.

#include "app/pages/Page.h"

#include <memory>

namespace Ui {
class SlideshowPage;
}

class SlideshowPage : public Page {
    Q_OBJECT
public:
    explicit SlideshowPage(QWidget *parent = nullptr);
    ~SlideshowPage() override;

    void buildScript();
    // Each block gets a number of its own, so that two on one page do not clash.
    void buildHtml5Slideshow();

private:
    std::unique_ptr<Ui::SlideshowPage> m_ui;
    int m_html5Serial;
};
