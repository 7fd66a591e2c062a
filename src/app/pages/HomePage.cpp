/*
 * Builds the home page with two builders, arclist and channel. Each is bound to its own controls,
 * and both write into the arclist output box. A group of global-tag picks writes into the
 * header/footer box, which has a copy button of its own. arclist is added first, so it is the main
 * builder for Ctrl+Return outside every group. The arclist style is a choice of six radio buttons,
 * and the preview pictures of the first five styles check their buttons.
 */
#include "app/pages/HomePage.h"

#include "ui_HomePage.h"

using namespace Qt::StringLiterals;

HomePage::HomePage(QWidget *parent)
    : Page(parent)
    , m_ui(std::make_unique<Ui::HomePage>())
{
    m_ui->setupUi(this);
    setOutput(*m_ui->arclistOutput, MessageIcon::Information);
    setAppendToggle(*m_ui->arclistAppendCheck);
    addBuilder(u"arclist"_s, *m_ui->arclistColumnIdEdit, *m_ui->generateArclistButton);
    addBuilder(u"channel"_s, *m_ui->channelColumnIdEdit, *m_ui->generateChannelButton);
    const QString arclist = u"arclist"_s;
    // The six buttons stand for items 1 to 6 of the style choice; no button checked means item 0.
    bind(arclist, u"style"_s,
         QList<QRadioButton *>{m_ui->arclistStyle1Radio, m_ui->arclistStyle2Radio, m_ui->arclistStyle3Radio,
                               m_ui->arclistStyle4Radio, m_ui->arclistStyle5Radio, m_ui->arclistStyleCustomRadio});
    bind(arclist, u"column-id"_s, *m_ui->arclistColumnIdEdit);
    bind(arclist, u"flag"_s, *m_ui->arclistFlagCombo);
    bind(arclist, u"channel"_s, *m_ui->arclistChannelCombo);
    bind(arclist, u"order"_s, *m_ui->arclistOrderCombo);
    bind(arclist, u"order-way"_s, *m_ui->arclistOrderWayCombo);
    bind(arclist, u"title-length"_s, *m_ui->arclistTitleLengthEdit);
    bind(arclist, u"rows"_s, *m_ui->arclistRowsEdit);
    bind(arclist, u"summary-length"_s, *m_ui->arclistSummaryLengthEdit);
    bind(arclist, u"image-height"_s, *m_ui->arclistImageHeightEdit);
    bind(arclist, u"image-width"_s, *m_ui->arclistImageWidthEdit);
    bind(arclist, u"date-style"_s, *m_ui->arclistDateStyleCombo);
    bind(arclist, u"columns"_s, *m_ui->arclistColumnsEdit);
    bind(arclist, u"days"_s, *m_ui->arclistDaysEdit);
    bind(arclist, u"keyword"_s, *m_ui->arclistKeywordEdit);
    bind(arclist, u"template"_s, *m_ui->arclistCustomTemplateEdit);
    const QString channel = u"channel"_s;
    bind(channel, u"column-id"_s, *m_ui->channelColumnIdEdit);
    bind(channel, u"parent-id"_s, *m_ui->channelParentIdEdit);
    bind(channel, u"count"_s, *m_ui->channelCountEdit);
    bind(channel, u"type"_s, *m_ui->channelTypeCombo);
    bind(channel, u"current-style"_s, *m_ui->channelCurrentStyleEdit);

    // A click on a style's preview picture checks that style.
    const std::pair<PictureBox *, QRadioButton *> styles[] = {
        {m_ui->arclistStyle1Preview, m_ui->arclistStyle1Radio}, {m_ui->arclistStyle2Preview, m_ui->arclistStyle2Radio},
        {m_ui->arclistStyle3Preview, m_ui->arclistStyle3Radio}, {m_ui->arclistStyle4Preview, m_ui->arclistStyle4Radio},
        {m_ui->arclistStyle5Preview, m_ui->arclistStyle5Radio}};
    // Each lambda captures its own radio button, so a click on preview 3 checks style 3 only.
    for (const auto &[preview, radio] : styles)
        connect(preview, &PictureBox::clicked, radio, [button = radio] { button->setChecked(true); });

    // After each global tag, the label beside the output box points at the copy button.
    connectPicks(*m_ui->headerFooterGroup, *m_ui->headerFooterOutput);
    // These six buttons also set the label, and nothing here sets it back. The other picks of the
    // group write their text without touching it.
    for (QRadioButton *radio : {m_ui->siteNamePick, m_ui->siteUrlPick, m_ui->siteKeywordsPick,
                                m_ui->siteDescriptionPick, m_ui->siteCopyrightPick, m_ui->siteRecordNumberPick}) {
        connect(radio, &QRadioButton::clicked, m_ui->headerFooterOutputLabel,
                [label = m_ui->headerFooterOutputLabel] { label->setText(u"←点击复制"_s); });
    }
    // This copies the header/footer box, while copyArclistButton copies the main output box.
    connect(m_ui->copyHeaderFooterButton, &QPushButton::clicked, this,
            [this] { requestCopy(*m_ui->headerFooterOutput, MessageIcon::Information); });
    connect(m_ui->generateChannelButton, &QPushButton::clicked, this, &HomePage::buildChannel);
    connect(m_ui->generateArclistButton, &QPushButton::clicked, this, &HomePage::buildArclist);
    connect(m_ui->copyArclistButton, &QPushButton::clicked, this, &Page::copyMainOutput);
    connect(m_ui->clearArclistButton, &QPushButton::clicked, this, &HomePage::clearArclist);
}

HomePage::~HomePage() = default;

void HomePage::buildArclist()
{
    const QString arclist = u"arclist"_s;
    // The order matters. The text shown while messages are up goes into the box first, then the
    // messages are emitted, then setInputs applies the values the core sets after them. Last,
    // writeOutput replaces the shown text. With 追加 on, it appends to the text saved before the
    // temporary one, so the text does not appear twice.
    const ComposedText result = compose(arclist);
    if (!result.textWhileMessages.isNull())
        showWhileMessages(*m_ui->arclistOutput, result.textWhileMessages);
    for (const Message &message : result.messages)
        emit messageRequested(message);
    // An empty setInputs hash changes nothing.
    setInputs(arclist, result.setInputs);
    writeOutput(*m_ui->arclistOutput, result.text.value_or(QString()));
}

void HomePage::clearArclist()
{
    // Boxes are emptied and the other choices go to item 0. The output box is cleared directly
    // because it is not a bound input.
    clearInputs(u"arclist"_s, {u"style"_s});
    m_ui->arclistOutput->clear();
}

void HomePage::buildChannel()
{
    // Channel output goes into the arclist box too.
    const ComposedText result = compose(u"channel"_s);
    for (const Message &message : result.messages)
        emit messageRequested(message);
    // Unlike buildArclist, nothing is written when the core composes no text, so the box keeps its
    // earlier content.
    if (result.text)
        writeOutput(*m_ui->arclistOutput, *result.text);
}
