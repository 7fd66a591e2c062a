#pragma once
// Page "列表标签": the list block, the fifteen picks of list-page tags and its copy button.

#include <QObject>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

class ListPage : public QObject {
    Q_OBJECT
public:
    explicit ListPage(QWidget *page);

    void buildList();
    void copyOutput();

private:
    QLineEdit *m_rowCount;
    QLineEdit *m_titleLength;
    QLineEdit *m_pageSize;
    QPlainTextEdit *m_output;
};
