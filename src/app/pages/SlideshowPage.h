#pragma once
// Page " 幻灯片": the Flash slideshow script, the HTML5 slideshow and their copy button.

#include "core/SlideshowComposer.h"

#include <QObject>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

class SlideshowPage : public QObject {
    Q_OBJECT
public:
    explicit SlideshowPage(QWidget *page);

    void buildScript();
    // Each block gets a number of its own, so that two on one page do not clash.
    void buildHtml5Slideshow();
    void copyOutput();

private:
    SlideshowRequest request() const;

    QLineEdit *m_width;
    QLineEdit *m_height;
    QLineEdit *m_pictureCount;
    QPlainTextEdit *m_output;
    int m_html5Serial;
};
