#include "app/pages/SlideshowPage.h"

#include "app/Copying.h"
#include "app/EditBoxes.h"
#include "app/FormControls.h"
#include "core/SlideshowComposer.h"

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
{
    connect(FindControl<QPushButton>(page, u"按钮_flash"_s), &QPushButton::clicked, this, &SlideshowPage::buildScript);
    connect(FindControl<QPushButton>(page, u"按钮3"_s), &QPushButton::clicked, this, &SlideshowPage::copyOutput);
}

void SlideshowPage::buildScript()
{
    SetPlainText(*m_output, ComposeSlideshow({.width = m_width->text(),
                                              .height = m_height->text(),
                                              .pictureCount = m_pictureCount->text()}));
}

void SlideshowPage::copyOutput()
{
    CopyBoxText(*m_output, MessageIcon::Information);
}
