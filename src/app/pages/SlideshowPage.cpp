#include "app/pages/SlideshowPage.h"

#include "app/Copying.h"
#include "app/EditBoxes.h"
#include "app/Findings.h"
#include "app/FormControls.h"
#include "core/Html5SlideshowComposer.h"
#include "core/SlideshowComposer.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

SlideshowPage::SlideshowPage(QWidget *page)
    : QObject(page)
    , m_width(FindControl<QLineEdit>(page, u"编辑框_宽"_s))
    , m_height(FindControl<QLineEdit>(page, u"编辑框_高"_s))
    , m_pictureCount(FindControl<QLineEdit>(page, u"编辑框_flash数目"_s))
    , m_output(FindControl<QPlainTextEdit>(page, u"编辑框_生成flash"_s))
    // Numbered on from the clock, so that blocks made in different runs differ too.
    , m_html5Serial(int(QDateTime::currentSecsSinceEpoch() % 1000000))
{
    connect(FindControl<QPushButton>(page, u"按钮_flash"_s), &QPushButton::clicked, this, &SlideshowPage::buildScript);
    connect(FindControl<QPushButton>(page, u"按钮_html5"_s), &QPushButton::clicked, this,
            &SlideshowPage::buildHtml5Slideshow);
    connect(FindControl<QPushButton>(page, u"按钮3"_s), &QPushButton::clicked, this, &SlideshowPage::copyOutput);
}

SlideshowRequest SlideshowPage::request() const
{
    return {.width = m_width->text(), .height = m_height->text(), .pictureCount = m_pictureCount->text()};
}

void SlideshowPage::buildScript()
{
    SetPlainText(*m_output, ComposeSlideshow(request()));
    ReportFindings(*m_output);
}

void SlideshowPage::buildHtml5Slideshow()
{
    SetPlainText(*m_output, ComposeHtml5Slideshow(request(), ++m_html5Serial));
    ReportFindings(*m_output);
}

void SlideshowPage::copyOutput()
{
    CopyBoxText(*m_output, MessageIcon::Information);
}
