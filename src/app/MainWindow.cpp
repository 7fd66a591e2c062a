#include "app/MainWindow.h"

#include "app/Copying.h"
#include "app/Finder.h"
#include "app/Findings.h"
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
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// By page: the generate button that Ctrl+Return presses, and the output box that Ctrl+Shift+C
// copies with the icon and title of that page's copy confirmation. Empty names: none.
struct PageKeys {
    QString generateButton;
    QString outputBox;
    MessageIcon copyIcon = MessageIcon::Information;
    QString copyTitle = {};
};

const QList<PageKeys> kPageKeys = {
    {u"生成_标签"_s, u"编辑框_标签输出1"_s},
    {u"按钮4"_s, u"编辑框_列表页面"_s, MessageIcon::None, u"复制"_s},
    {{}, u"编辑框_文章页面"_s},
    {u"按钮_flash"_s, u"编辑框_生成flash"_s},
    {u"按钮_自定义生成"_s, u"编辑框_自定义字段"_s},
    {{}, u"编辑框_SQL"_s},
    {{}, {}},
};

} // namespace

MainWindow::MainWindow()
    : m_form(MainWindowForm())
{
    setAttribute(Qt::WA_DeleteOnClose);
    BuildWindow(*this, m_form);
    m_tabs = FindControl<QTabWidget>(this, m_form.tabName);
    Q_ASSERT(m_tabs->count() == int(m_pagesBuilt.size()));
    ensurePage(m_tabs->currentIndex());
    connect(m_tabs, &QTabWidget::currentChanged, this, &MainWindow::ensurePage);

    m_programMenu = FindControl<QMenu>(this, u"ProgramMenu"_s);
    auto *hide = FindControl<QAction>(m_programMenu, u"隐藏"_s);
    auto *close = FindControl<QAction>(m_programMenu, u"关闭"_s);
    hide->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(FindControl<QAction>(m_programMenu, u"显示"_s), &QAction::triggered, this, &MainWindow::showWindow);
    connect(hide, &QAction::triggered, this, &MainWindow::hideWindow);
    connect(close, &QAction::triggered, this, &MainWindow::close);
    connect(FindControl<QPushButton>(this, u"按钮1"_s), &QPushButton::clicked, this, &MainWindow::hideWindow);

    m_programMenu->addSeparator();
    m_quietCopies = m_programMenu->addAction(u"复制后不再提示"_s);
    m_quietCopies->setObjectName(u"复制后不再提示"_s);
    m_quietCopies->setCheckable(true);

    addShortcuts();
    statusBar()->addWidget(new FindingsLine(statusBar()), 1);

    m_trayWatch = new QTimer(this);
    m_trayWatch->setInterval(500);
    connect(m_trayWatch, &QTimer::timeout, this, &MainWindow::checkTrayWhileHidden);
}

void MainWindow::ensurePage(int index)
{
    if (index < 0 || index >= int(m_pagesBuilt.size()) || m_pagesBuilt[std::size_t(index)])
        return;
    m_pagesBuilt[std::size_t(index)] = true;
    BuildPage(*this, m_form, index);
    QWidget *page = m_tabs->widget(index);
    switch (index) {
    case 0:
        new HomePage(page);
        break;
    case 1:
        new ListPage(page);
        break;
    case 2:
        new ContentPage(page);
        break;
    case 3:
        new SlideshowPage(page);
        break;
    case 4:
        new CustomFieldsPage(page);
        break;
    case 5:
        ConnectSnippetPicks(page, m_form.pages[index].caption);
        break;
    default:
        break; // the contact page only shows the program's name and version
    }
}

void MainWindow::ensureAllPages()
{
    for (int index = 0; index < m_tabs->count(); ++index)
        ensurePage(index);
}

void MainWindow::addShortcuts()
{
    const auto add = [this](const QList<QKeySequence> &keys, auto slot) {
        auto *action = new QAction(this);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    add({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
        &MainWindow::generateOnCurrentPage);
    add({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}, &MainWindow::copyCurrentPage);
    add({QKeySequence(Qt::CTRL | Qt::Key_K), QKeySequence(Qt::CTRL | Qt::Key_F)}, &MainWindow::openFinder);
    // An edit box claims Ctrl+K for itself (delete to the end of the line): the finder's keys
    // must reach the window from every box of it.
    qApp->installEventFilter(this);
    for (int page = 0; page < m_tabs->count(); ++page) {
        auto *action = new QAction(this);
        action->setShortcut(QKeySequence(Qt::CTRL | (Qt::Key_1 + page)));
        connect(action, &QAction::triggered, m_tabs, [tabs = m_tabs, page] { tabs->setCurrentIndex(page); });
        addAction(action);
    }
}

void MainWindow::generateOnCurrentPage()
{
    const QString name = kPageKeys.value(m_tabs->currentIndex()).generateButton;
    if (!name.isEmpty())
        FindControl<QPushButton>(this, name)->click();
}

void MainWindow::copyCurrentPage()
{
    const PageKeys keys = kPageKeys.value(m_tabs->currentIndex());
    if (!keys.outputBox.isEmpty())
        CopyBoxText(*FindControl<QWidget>(this, keys.outputBox), keys.copyIcon, keys.copyTitle);
}

void MainWindow::openFinder()
{
    if (!m_finder) {
        m_finder = new Finder(FinderEntries(), centralWidget());
        connect(m_finder, &Finder::chosen, this, &MainWindow::performFinderEntry);
    }
    m_finder->open();
}

// A pick is performed as a click on its radio button; a builder's page comes forward with the
// focus in its first input box, ready for its values.
void MainWindow::performFinderEntry(const FinderEntry &entry)
{
    int index = 0;
    while (index < m_tabs->count() && m_form.pages[index].caption != entry.page)
        ++index;
    if (index == m_tabs->count())
        return;
    ensurePage(index);
    m_tabs->setCurrentIndex(index);
    QWidget *page = m_tabs->widget(index);
    if (entry.kind == FinderEntry::Kind::Pick) {
        auto *radio = FindControl<QRadioButton>(page, entry.control);
        radio->setFocus(Qt::MouseFocusReason);
        radio->click();
    } else {
        auto *input = FindControl<QLineEdit>(page, entry.firstInput);
        input->setFocus(Qt::ShortcutFocusReason);
        input->selectAll();
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const auto *widget = qobject_cast<QWidget *>(watched);
        // Left unaccepted, the key goes on to the window's shortcut instead of the box.
        if (widget && widget->window() == this && key->modifiers() == Qt::ControlModifier
            && (key->key() == Qt::Key_K || key->key() == Qt::Key_F))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::quietCopies() const
{
    return m_quietCopies->isChecked();
}

void MainWindow::setQuietCopies(bool quiet)
{
    m_quietCopies->setChecked(quiet);
}

bool MainWindow::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    // An update request of the window paints it whole: what waits for the first paint comes once
    // that paint is on the screen.
    if (event->type() == QEvent::UpdateRequest && !m_startUpComplete)
        QTimer::singleShot(0, this, &MainWindow::completeStartUp);
    return handled;
}

void MainWindow::completeStartUp()
{
    if (m_startUpComplete)
        return;
    m_startUpComplete = true;
    setWindowIcon(QIcon(m_form.icon));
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
    if (IsTrayAvailable()) {
        hide();
        m_trayWatch->start();
    } else {
        showMinimized();
    }
}

void MainWindow::checkTrayWhileHidden()
{
    if (isVisible()) {
        m_trayWatch->stop();
    } else if (!IsTrayAvailable()) {
        // The notification area went away (a panel restart, a crash) and took the only way back
        // to the window with it: bring the window back, minimised.
        m_trayWatch->stop();
        showMinimized();
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    emit closing();
    QMainWindow::closeEvent(event);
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
