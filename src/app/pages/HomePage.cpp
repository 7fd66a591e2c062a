#include "app/pages/HomePage.h"

#include "app/Copying.h"
#include "app/EditBoxes.h"
#include "app/Findings.h"
#include "app/FormControls.h"
#include "app/Messages.h"
#include "app/PictureBox.h"
#include "app/pages/SnippetPicks.h"
#include "core/ArclistComposer.h"
#include "core/BuilderDescriptions.h"
#include "core/ChannelComposer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// The picks of global tags; after each, the label beside the output box points at the copy button.
const QStringList kGlobalTagRadios = {
    u"单选框_网站名称"_s, u"单选框_网站地址"_s, u"单选框_站点默认关键字"_s,
    u"单选框_站点描述"_s, u"单选框_网站版权"_s, u"单选框_网站备案号"_s,
};

} // namespace

HomePage::HomePage(QWidget *page)
    : QObject(page)
    , m_headerOutput(FindControl<QLineEdit>(page, u"编辑框_头尾"_s))
    , m_outputLabel(FindControl<QLabel>(page, u"标签1"_s))
    , m_channelColumnId(FindControl<QLineEdit>(page, u"编辑框_导航栏目ID"_s))
    , m_channelParentId(FindControl<QLineEdit>(page, u"编辑框_导航上级栏目"_s))
    , m_channelCount(FindControl<QLineEdit>(page, u"编辑框_导航栏目数"_s))
    , m_channelType(FindControl<QComboBox>(page, u"组合框_导航属性"_s))
    , m_styles{FindControl<QRadioButton>(page, u"单选框_1"_s), FindControl<QRadioButton>(page, u"单选框_2"_s),
               FindControl<QRadioButton>(page, u"单选框_3"_s), FindControl<QRadioButton>(page, u"单选框_4"_s),
               FindControl<QRadioButton>(page, u"单选框_5"_s)}
    , m_columnId(FindControl<QLineEdit>(page, u"编辑框_栏目ID"_s))
    , m_rowCount(FindControl<QLineEdit>(page, u"编辑框_调用条数"_s))
    , m_titleLength(FindControl<QLineEdit>(page, u"编辑框_标题字数"_s))
    , m_summaryLength(FindControl<QLineEdit>(page, u"编辑框_摘要字数"_s))
    , m_imageHeight(FindControl<QLineEdit>(page, u"编辑框_图片高"_s))
    , m_imageWidth(FindControl<QLineEdit>(page, u"编辑框_图片宽"_s))
    , m_columns(FindControl<QLineEdit>(page, u"编辑框_列数"_s))
    , m_days(FindControl<QLineEdit>(page, u"编辑框_天数"_s))
    , m_keyword(FindControl<QLineEdit>(page, u"编辑框_关键词"_s))
    , m_flag(FindControl<QComboBox>(page, u"组合框_文章属性"_s))
    , m_channel(FindControl<QComboBox>(page, u"组合框_内容频道"_s))
    , m_order(FindControl<QComboBox>(page, u"组合框_排列方式"_s))
    , m_dateStyle(FindControl<QComboBox>(page, u"组合框_时间样式"_s))
    , m_output(FindControl<QPlainTextEdit>(page, u"编辑框_标签输出1"_s))
{
    // A click on a style's preview picture checks that style, and each style button says which
    // style it is to assistive technology.
    const QStringList styleNames = {u"样式1：带栏目名的标题列表"_s, u"样式2：带日期的标题列表"_s,
                                    u"样式3：图片加标题"_s, u"样式4：图片、标题加摘要"_s, u"样式5：标题加摘要"_s};
    for (std::size_t index = 0; index < m_styles.size(); ++index) {
        QRadioButton *style = m_styles[index];
        style->setAccessibleName(styleNames[qsizetype(index)]);
        auto *preview = FindControl<PictureBox>(page, u"图片框"_s + QString::number(index + 1));
        connect(preview, &PictureBox::clicked, style, [style] { style->setChecked(true); });
    }

    ConnectSnippetPicks(page, u"首页标签");
    for (const QString &name : kGlobalTagRadios) {
        connect(FindControl<QRadioButton>(page, name), &QRadioButton::clicked, m_outputLabel,
                [label = m_outputLabel] { label->setText(u"←点击复制"_s); });
    }
    connect(FindControl<QPushButton>(page, u"按钮_头尾复制"_s), &QPushButton::clicked, this,
            &HomePage::copyHeaderFooterOutput);
    connect(FindControl<QPushButton>(page, u"按钮_生成导航"_s), &QPushButton::clicked, this, &HomePage::buildChannel);
    connect(FindControl<QPushButton>(page, u"生成_标签"_s), &QPushButton::clicked, this, &HomePage::buildArclist);
    connect(FindControl<QPushButton>(page, u"按钮_输出复制"_s), &QPushButton::clicked, this,
            &HomePage::copyArclistOutput);
    connect(FindControl<QPushButton>(page, u"按钮_清空"_s), &QPushButton::clicked, this, &HomePage::clearArclist);
}

ArclistRequest HomePage::arclistRequest() const
{
    ArclistRequest request;
    // The style buttons are the style choice's items 1 to 5; item 0 stands for none checked.
    request.style = ArclistStyle::None;
    for (std::size_t index = 0; index < m_styles.size(); ++index) {
        if (m_styles[index]->isChecked())
            request.style = ItemValue(ArclistStyleItems(), qsizetype(index) + 1, ArclistStyle::None);
    }
    request.columnId = m_columnId->text();
    request.rowCount = m_rowCount->text();
    request.titleLength = m_titleLength->text();
    request.summaryLength = m_summaryLength->text();
    request.imageHeight = m_imageHeight->text();
    request.imageWidth = m_imageWidth->text();
    request.columns = m_columns->text();
    request.days = m_days->text();
    request.keyword = m_keyword->text();
    request.flag = ItemValue(ArclistFlagItems(), m_flag->currentIndex(), ArclistFlag::None);
    request.channel = ItemValue(ArclistChannelItems(), m_channel->currentIndex(), ArclistChannel::All);
    request.order = ItemValue(ArclistOrderItems(), m_order->currentIndex(), ArclistOrder::None);
    request.dateStyle = ItemValue(ArclistDateStyleItems(), m_dateStyle->currentIndex(), ArclistDateStyle::None);
    return request;
}

void HomePage::buildArclist()
{
    const ArclistResult result = ComposeArclist(arclistRequest());
    if (!result.textWhileMessages.isNull())
        SetPlainText(*m_output, result.textWhileMessages);
    for (const Message &message : result.messages)
        ShowMessage(message, m_output->window());
    if (result.summaryLength)
        m_summaryLength->setText(*result.summaryLength);
    SetPlainText(*m_output, result.text);
    ReportFindings(*m_output);
}

void HomePage::clearArclist()
{
    for (QLineEdit *box : {m_columnId, m_titleLength, m_rowCount, m_summaryLength, m_imageHeight, m_imageWidth,
                           m_columns, m_days, m_keyword})
        box->clear();
    for (QComboBox *combo : {m_flag, m_channel, m_order, m_dateStyle})
        combo->setCurrentIndex(0);
    m_output->clear();
}

void HomePage::copyArclistOutput()
{
    CopyBoxText(*m_output, MessageIcon::Information);
}

void HomePage::buildChannel()
{
    const ChannelResult result = ComposeChannel({.columnId = m_channelColumnId->text(),
                                                 .parentId = m_channelParentId->text(),
                                                 .count = m_channelCount->text(),
                                                 .type = ItemValue(ChannelTypeItems(), m_channelType->currentIndex(),
                                                                   ChannelType::None)});
    if (result.message)
        ShowMessage(*result.message, m_output->window());
    if (result.text) {
        SetPlainText(*m_output, *result.text);
        ReportFindings(*m_output);
    }
}

void HomePage::copyHeaderFooterOutput()
{
    CopyBoxText(*m_headerOutput, MessageIcon::Information);
}
