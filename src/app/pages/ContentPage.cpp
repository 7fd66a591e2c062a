#include "app/pages/ContentPage.h"

#include "app/Copying.h"
#include "app/FormControls.h"
#include "app/pages/SnippetPicks.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

ContentPage::ContentPage(QWidget *page)
    : QObject(page)
    , m_output(FindControl<QPlainTextEdit>(page, u"编辑框_文章页面"_s))
{
    ConnectSnippetPicks(page, u"内容标签");
    connect(FindControl<QPushButton>(page, u"按钮2"_s), &QPushButton::clicked, this, &ContentPage::copyOutput);
}

void ContentPage::copyOutput()
{
    CopyBoxText(*m_output, MessageIcon::Information);
}
