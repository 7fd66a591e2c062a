#pragma once
// Page "内容标签": the picks of document-page tags and its copy button.

#include <QObject>

class QPlainTextEdit;
class QWidget;

class ContentPage : public QObject {
    Q_OBJECT
public:
    explicit ContentPage(QWidget *page);

    void copyOutput();

private:
    QPlainTextEdit *m_output;
};
