/*
 * Builds the contact page from its form and writes "版本" followed by the program's version string
 * into the version label.
 */
#include "app/pages/ContactPage.h"

#include "core/Version.h"
#include "ui_ContactPage.h"

using namespace Qt::StringLiterals;

ContactPage::ContactPage(QWidget *parent)
    : Page(parent)
    , m_ui(std::make_unique<Ui::ContactPage>())
{
    m_ui->setupUi(this);
    m_ui->versionLabel->setText(u"版本 "_s + QString::fromLatin1(kVellumarkVersion));
}

ContactPage::~ContactPage() = default;
