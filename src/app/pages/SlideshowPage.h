#pragma once
// Page " 幻灯片": the slideshow script and its copy button.

#include <QObject>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

class SlideshowPage : public QObject {
    Q_OBJECT
public:
    explicit SlideshowPage(QWidget *page);

    void buildScript();
    void copyOutput();

private:
    QLineEdit *m_width;
    QLineEdit *m_height;
    QLineEdit *m_pictureCount;
    QPlainTextEdit *m_output;
};
