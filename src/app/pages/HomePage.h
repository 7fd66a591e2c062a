#pragma once
// Page "首页标签": the header and footer tags, the channel navigation block and the arclist
// block in five styles.

#include <QObject>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QWidget;
struct ArclistRequest;

class HomePage : public QObject {
    Q_OBJECT
public:
    explicit HomePage(QWidget *page);

    void buildArclist();
    // Empties the input boxes and the output box and puts the four combo boxes on their first
    // item. The initial "1", "5" and "10" are not restored; the checked style stays.
    void clearArclist();
    void copyArclistOutput();
    void buildChannel();
    void copyHeaderFooterOutput();

private:
    ArclistRequest arclistRequest() const;

    // Header and footer tags
    QLineEdit *m_headerOutput;
    QLabel *m_outputLabel;

    // Channel navigation
    QLineEdit *m_channelColumnId;
    QLineEdit *m_channelParentId;
    QLineEdit *m_channelCount;
    QComboBox *m_channelType;

    // Arclist block
    std::array<QRadioButton *, 5> m_styles;
    QLineEdit *m_columnId;
    QLineEdit *m_rowCount;
    QLineEdit *m_titleLength;
    QLineEdit *m_summaryLength;
    QLineEdit *m_imageHeight;
    QLineEdit *m_imageWidth;
    QLineEdit *m_columns;
    QLineEdit *m_days;
    QLineEdit *m_keyword;
    QComboBox *m_flag;
    QComboBox *m_channel;
    QComboBox *m_order;
    QComboBox *m_dateStyle;
    QPlainTextEdit *m_output; // shared by the arclist and channel blocks
};
