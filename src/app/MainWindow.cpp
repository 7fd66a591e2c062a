#include "app/MainWindow.h"

#include "app/FormBuilder.h"
#include "app/FormControls.h"
#include "app/TrayAvailability.h"
#include "app/pages/ContentPage.h"
#include "app/pages/CustomFieldsPage.h"
#include "app/pages/HomePage.h"
#include "app/pages/ListPage.h"
#include "app/pages/SlideshowPage.h"
#include "app/pages/SnippetPicks.h"
#include "forms/Pages.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

MainWindow::MainWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    BuildForm(*this, MainWindowForm());

    auto *tabs = FindControl<QTabWidget>(this, u"选择夹1"_s);
    new HomePage(tabs->widget(0));
    new ListPage(tabs->widget(1));
    new ContentPage(tabs->widget(2));
    new SlideshowPage(tabs->widget(3));
    new CustomFieldsPage(tabs->widget(4));
    ConnectSnippetPicks(tabs->widget(5), u"SQL调用整理");

    m_programMenu = FindControl<QMenu>(this, u"ProgramMenu"_s);
    connect(FindControl<QAction>(m_programMenu, u"显示"_s), &QAction::triggered, this, &MainWindow::showWindow);
    connect(FindControl<QAction>(m_programMenu, u"隐藏"_s), &QAction::triggered, this, &MainWindow::hideWindow);
    connect(FindControl<QAction>(m_programMenu, u"关闭"_s), &QAction::triggered, this, &MainWindow::close);
    connect(FindControl<QPushButton>(this, u"按钮1"_s), &QPushButton::clicked, this, &MainWindow::hideWindow);
}

void MainWindow::installTrayIcon()
{
    auto *tray = new QSystemTrayIcon(QIcon(u":/icons/vellumark-tray.ico"_s), this);
    tray->setToolTip(u"Vellumark"_s);
    connect(tray, &QSystemTrayIcon::activated, this, &MainWindow::onTrayActivated);
    tray->show();
}

void MainWindow::showWindow()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void MainWindow::hideWindow()
{
    if (IsTrayAvailable())
        hide();
    else
        showMinimized();
}

void MainWindow::onTrayActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::DoubleClick:
        showWindow();
        break;
    case QSystemTrayIcon::Context:
        m_programMenu->popup(QCursor::pos());
        break;
    case QSystemTrayIcon::MiddleClick:
    case QSystemTrayIcon::Unknown:
        break;
    }
}
