#include "app/MainWindow.h"

#include "app/Finder.h"
#include "app/Findings.h"
#include "app/ImageReading.h"
#include "app/Messages.h"
#include "app/TrayAvailability.h"
#include "core/UserTags.h"
#include "app/pages/ContactPage.h"
#include "app/pages/ContentPage.h"
#include "app/pages/CustomFieldsPage.h"
#include "app/pages/HomePage.h"
#include "app/pages/ListPage.h"
#include "app/pages/SlideshowPage.h"
#include "app/pages/SqlPage.h"
#include "ui_MainWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A page in its tab: the page whole when the window has room for it, scrolling when the window is
// smaller (a small screen, a large font or scale). It asks for the room the page needs at least.
class PageScroller : public QScrollArea {
public:
    explicit PageScroller(Page *page)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setWidget(page);
    }

    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        return widget()->minimumSizeHint() + QSize(frame, frame);
    }
};

} // namespace

MainWindow::MainWindow()
    : m_ui(std::make_unique<Ui::MainWindow>())
    , m_messages(new MessagePresenter(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_ui->setupUi(this);
    Q_ASSERT(m_ui->pageTabs->count() == kPageCount);
    m_findings = new FindingsLine(m_ui->statusBar);
    m_ui->statusBar->addWidget(m_findings, 1);
    page(m_ui->pageTabs->currentIndex());
    connect(m_ui->pageTabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0)
            page(index);
    });

    connect(m_ui->showAction, &QAction::triggered, this, &MainWindow::showWindow);
    connect(m_ui->hideAction, &QAction::triggered, this, &MainWindow::hideWindow);
    connect(m_ui->closeAction, &QAction::triggered, this, &MainWindow::close);
    connect(m_ui->hideButton, &QPushButton::clicked, this, &MainWindow::hideWindow);
    connect(m_ui->resetInputsAction, &QAction::triggered, this, &MainWindow::resetInputs);
    connect(m_ui->keepTagAction, &QAction::triggered, this, [this] {
        bool given = false;
        const QString name = QInputDialog::getText(this, u"保存为我的标签"_s, u"名称："_s, QLineEdit::Normal, QString(), &given);
        if (given)
            keepTagInFocus(name);
    });
    auto *charsets = new QActionGroup(this);
    charsets->addAction(m_ui->gbkSiteAction);
    charsets->addAction(m_ui->utf8SiteAction);
    connect(charsets, &QActionGroup::triggered, this, [this] { setSiteCharset(siteCharset()); });

    addShortcuts();

    m_trayWatch = new QTimer(this);
    m_trayWatch->setInterval(500);
    connect(m_trayWatch, &QTimer::timeout, this, &MainWindow::checkTrayWhileHidden);

    // The window opens at its designed size or at the size its first page needs, whichever is
    // larger, and never larger than the screen: a page that needs more room than the window has
    // scrolls.
    move(50, 50);
    resize(size().expandedTo(sizeHint()));
    fitToScreen();
}

MainWindow::~MainWindow() = default;

void MainWindow::fitToScreen()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize frame = frameGeometry().size() - geometry().size(); // known once the window is shown
    resize(size().boundedTo(available.size() - frame));
    // The title bar on the screen, to move the window by.
    if (!available.contains(frameGeometry()))
        move(std::clamp(x(), available.left(), std::max(available.left(), available.right() - frameGeometry().width())),
             std::clamp(y(), available.top(), std::max(available.top(), available.bottom() - frameGeometry().height())));
}

Page *MainWindow::makePage(int index)
{
    switch (index) {
    case 0:
        return new HomePage;
    case 1:
        return new ListPage;
    case 2:
        return new ContentPage;
    case 3:
        return new SlideshowPage;
    case 4:
        return new CustomFieldsPage;
    case 5:
        return new SqlPage;
    case 6:
        return new ContactPage;
    default:
        Q_UNREACHABLE();
    }
}

Page &MainWindow::page(int index)
{
    Q_ASSERT(index >= 0 && index < kPageCount);
    Page *&page = m_pages[std::size_t(index)];
    if (!page) {
        page = makePage(index);
        auto *scroller = new PageScroller(page);
        m_ui->pageTabs->widget(index)->layout()->addWidget(scroller);
        scroller->show();
        connect(page, &Page::outputChanged, m_findings, &FindingsLine::show);
        connect(page, &Page::inputProblemChanged, m_findings, &FindingsLine::showInputProblem);
        connect(page, &Page::copyRequested, this, &MainWindow::copyText);
        connect(page, &Page::messageRequested, m_messages, &MessagePresenter::present);
        page->setSiteCharset(siteCharset());
        page->restoreInputs(m_pendingInputs);
        page->setAppends(m_pendingAppends.removeAll(m_ui->pageTabs->widget(index)->objectName()) > 0);
    }
    return *page;
}

void MainWindow::ensureAllPages()
{
    for (int index = 0; index < kPageCount; ++index)
        page(index);
}

int MainWindow::currentPage() const
{
    return m_ui->pageTabs->currentIndex();
}

void MainWindow::setCurrentPage(int index)
{
    m_ui->pageTabs->setCurrentIndex(index);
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
    for (int index = 0; index < kPageCount; ++index) {
        auto *action = new QAction(this);
        action->setShortcut(QKeySequence(Qt::CTRL | (Qt::Key_1 + index)));
        connect(action, &QAction::triggered, this, [this, index] { setCurrentPage(index); });
        addAction(action);
    }
}

void MainWindow::generateOnCurrentPage()
{
    page(currentPage()).generate();
}

void MainWindow::copyCurrentPage()
{
    page(currentPage()).copyOutput();
}

void MainWindow::copyText(const QString &text, const Message &confirmation)
{
    // Nothing to copy is not a copy: the clipboard keeps what it has, and no success is reported.
    if (text.isEmpty()) {
        statusBar()->showMessage(u"没有复制：输出框是空的"_s, 3000);
        return;
    }
    QGuiApplication::clipboard()->setText(text);
    if (quietCopies())
        statusBar()->showMessage(confirmation.text, 3000);
    else if (m_messages->confirmCopy(confirmation))
        setQuietCopies(true); // as the menu's "复制后不再提示" does, and shown there
}

void MainWindow::openFinder()
{
    if (!m_finder) {
        m_finder = new Finder(FinderEntries(), centralWidget());
        connect(m_finder, &Finder::chosen, this, &MainWindow::performFinderEntry);
    } else {
        m_finder->setEntries(FinderEntries()); // the user's tags as kept now
    }
    m_finder->open();
}

// A pick is performed as a click on its radio button; a builder's page comes forward with the
// focus in its first input box, ready for its values.
void MainWindow::performFinderEntry(const FinderEntry &entry)
{
    for (int index = 0; index < kPageCount; ++index) {
        if (m_ui->pageTabs->tabText(index) != entry.page)
            continue;
        Page &chosen = page(index);
        setCurrentPage(index);
        switch (entry.kind) {
        case FinderEntry::Kind::Pick:
            chosen.pick(entry.entryId, entry.caption, entry.group);
            break;
        case FinderEntry::Kind::Builder:
            chosen.focusFirstInput(entry.builder);
            break;
        case FinderEntry::Kind::UserTag:
            for (const UserTag &tag : ReadUserTags(UserTagsPath())) {
                if (UserTagId(tag) == entry.entryId)
                    chosen.perform(tag);
            }
            break;
        }
        return;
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
    return m_ui->quietCopiesAction->isChecked();
}

void MainWindow::setQuietCopies(bool quiet)
{
    m_ui->quietCopiesAction->setChecked(quiet);
}

bool MainWindow::keepTagInFocus(const QString &name)
{
    const std::optional<UserTag> tag = page(currentPage()).tagInFocus(name.trimmed());
    const bool kept = tag && !tag->name.isEmpty() && KeepUserTag(UserTagsPath(), *tag);
    statusBar()->showMessage(kept ? u"已保存为我的标签“%1”：Ctrl+K 查找，或 vellumark snippet %2"_s.arg(tag->name, UserTagId(*tag))
                             : tag ? u"没有保存：%1"_s.arg(tag->name.isEmpty() ? u"名称是空的"_s : UserTagsPath())
                                   : u"没有保存：这一页没有生成器"_s,
                             3000);
    return kept;
}

HeaderBytes MainWindow::siteCharset() const
{
    return m_ui->utf8SiteAction->isChecked() ? HeaderBytes::Utf8 : HeaderBytes::Gbk;
}

void MainWindow::setSiteCharset(HeaderBytes charset)
{
    (charset == HeaderBytes::Utf8 ? m_ui->utf8SiteAction : m_ui->gbkSiteAction)->setChecked(true);
    for (Page *built : m_pages) {
        if (built)
            built->setSiteCharset(charset);
    }
}

QHash<QString, QString> MainWindow::changedInputs() const
{
    QHash<QString, QString> values = m_pendingInputs;
    for (const Page *page : m_pages) {
        if (page)
            values.insert(page->changedInputs());
    }
    return values;
}

void MainWindow::restoreInputs(const QHash<QString, QString> &values)
{
    m_pendingInputs = values;
    for (Page *page : m_pages) {
        if (page)
            page->restoreInputs(m_pendingInputs);
    }
}

void MainWindow::resetInputs()
{
    m_pendingInputs.clear();
    for (Page *page : m_pages) {
        if (page)
            page->resetInputs();
    }
}

QStringList MainWindow::appendingPages() const
{
    QStringList tabs;
    for (int index = 0; index < kPageCount; ++index) {
        const QString tab = m_ui->pageTabs->widget(index)->objectName();
        const Page *page = m_pages[std::size_t(index)];
        if (page ? page->appends() : m_pendingAppends.contains(tab))
            tabs.append(tab);
    }
    return tabs;
}

void MainWindow::setAppendingPages(const QStringList &tabs)
{
    m_pendingAppends.clear();
    for (int index = 0; index < kPageCount; ++index) {
        const QString tab = m_ui->pageTabs->widget(index)->objectName();
        if (Page *page = m_pages[std::size_t(index)])
            page->setAppends(tabs.contains(tab));
        else if (tabs.contains(tab))
            m_pendingAppends.append(tab);
    }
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
    fitToScreen();
    setWindowIcon(IconFrom(u":/icons/vellumark-128.png"_s, "png"));
    auto *tray = new QSystemTrayIcon(IconFrom(u":/icons/vellumark-tray.ico"_s, "ico"), this);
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
        m_ui->programMenu->popup(QCursor::pos());
        break;
    case QSystemTrayIcon::MiddleClick:
    case QSystemTrayIcon::Unknown:
        break;
    }
}
