/*
 * Wires the slideshow page's form to two builders through the Page base. Both read the shared
 * width, height and picture-count boxes, and the HTML5 one also reads the column box. Each
 * generate button writes its composed text into the one output box, and the copy button copies it
 * out.
 */
#include "app/pages/SlideshowPage.h"

#include "ui_SlideshowPage.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

SlideshowPage::SlideshowPage(QWidget *parent)
    : Page(parent)
    , m_ui(std::make_unique<Ui::SlideshowPage>())
    // Numbered on from the clock, so that blocks made in different runs differ too.
    , m_html5Serial(int(QDateTime::currentSecsSinceEpoch() % 1000000))
{
    m_ui->setupUi(this);
    setOutput(*m_ui->slideshowOutput, MessageIcon::Information);
    setAppendToggle(*m_ui->slideshowAppendCheck);
    addBuilder(u"slideshow"_s, *m_ui->slideshowWidthEdit, *m_ui->generateFlashButton);
    addBuilder(u"html5-slideshow"_s, *m_ui->slideshowWidthEdit, *m_ui->generateHtml5Button);
    // The two builders share the size and count boxes; the column box is the HTML5 slideshow's.
    for (const QString &builder : {u"slideshow"_s, u"html5-slideshow"_s}) {
        bind(builder, u"width"_s, *m_ui->slideshowWidthEdit);
        bind(builder, u"height"_s, *m_ui->slideshowHeightEdit);
        bind(builder, u"pictures"_s, *m_ui->slideshowCountEdit);
    }
    bind(u"html5-slideshow"_s, u"column-id"_s, *m_ui->slideshowColumnIdEdit);
    connect(m_ui->generateFlashButton, &QPushButton::clicked, this, &SlideshowPage::buildScript);
    connect(m_ui->generateHtml5Button, &QPushButton::clicked, this, &SlideshowPage::buildHtml5Slideshow);
    connect(m_ui->copySlideshowButton, &QPushButton::clicked, this, &SlideshowPage::copyMainOutput);
}

SlideshowPage::~SlideshowPage() = default;

void SlideshowPage::buildScript()
{
    // An empty string stands in when compose gives no text, so the output box is still written.
    writeOutput(*m_ui->slideshowOutput, compose(u"slideshow"_s).text.value_or(QString()));
}

void SlideshowPage::buildHtml5Slideshow()
{
    // The serial is raised before it is passed, so after a start at a clock remainder of 123456
    // the first HTML5 block gets 123457.
    writeOutput(*m_ui->slideshowOutput, compose(u"html5-slideshow"_s, ++m_html5Serial).text.value_or(QString()));
}
