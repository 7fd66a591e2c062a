#pragma once
// Page "自定义字段": arclist blocks of custom-model fields with addfields.

#include <QObject>

#include <array>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

class CustomFieldsPage : public QObject {
    Q_OBJECT
public:
    explicit CustomFieldsPage(QWidget *page);

    // Reports a missing channel type ID, then writes the block all the same.
    void buildBlock();

private:
    QLineEdit *m_channelTypeId;
    QLineEdit *m_columnId;
    std::array<QLineEdit *, 5> m_fieldNames;
    QComboBox *m_sort;
    QLineEdit *m_rowCount;
    QPlainTextEdit *m_output;
};
