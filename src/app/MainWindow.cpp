/*
 * Builds each tab's page on demand and keeps what pages share (site charset, opened site, restored
 * inputs, appending tabs), so a page built late starts like the others. Opening a site reads its
 * folder on a thread of its own, then maybe its database; a reading counter drops the results of
 * an opening that a later one replaced. User tags live in a file that the finder, the save action
 * and the managing dialog reread and change. Hiding goes to the tray while one exists, and the
 * icons, the tray and the last site wait for the first paint.
 */
#include "app/MainWindow.h"

#include "app/Finder.h"
#include "app/Findings.h"
#include "app/ImageReading.h"
#include "app/Messages.h"
#include "app/TrayAvailability.h"
#include "core/BuilderDescriptions.h"
#include "core/UserTags.h"
#include "core/site/Site.h"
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
#include <QDialog>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFutureWatcher>
#include <QMessageBox>
#include <QPromise>
#include <QThread>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A page in its tab: the page whole when the window has room for it, scrolling when the window is
// smaller (a small screen, a large font or scale). It asks for the room the page needs at least.
class PageScroller : public QScrollArea {
public:
    // The resizable widget lets the page stretch to the tab's size when there is room; the scroll
    // area takes ownership of the page.
    explicit PageScroller(Page *page)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setWidget(page);
    }

    // The page's minimum size hint plus the frame on both sides; with NoFrame the frame width is
    // 0, so this is the page's hint as it stands.
    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        return widget()->minimumSizeHint() + QSize(frame, frame);
    }
};

// Runs the work on a thread of its own; the future has its one result. The thread ends by itself:
// a window closed meanwhile waits for nothing and its result is dropped.
template <typename Result>
QFuture<Result> OnThreadOfItsOwn(std::function<Result()> work)
{
    // The lambda holds the promise, so it lives until the thread has added the result and
    // finished, whoever still holds the future.
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    // Started before returning, so the future is running from the moment a watcher is set on it.
    promise->start();
    QThread *thread = QThread::create([promise, work = std::move(work)] {
        promise->addResult(work());
        promise->finish();
    });
    // The thread deletes itself once finished; nothing joins or waits for it.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return future;
}

// Calls `done` with the future's result on the window's thread, unless the window is gone.
template <typename Result>
void WhenDone(QObject *receiver, const QFuture<Result> &future, std::function<void(const Result &)> done)
{
    // Parented to the receiver: destroying the receiver destroys the watcher and its connection,
    // so `done` is not called for a window that is gone.
    auto *watcher = new QFutureWatcher<Result>(receiver);
    // The receiver as context makes the lambda run on the receiver's thread, queued from the
    // thread that finished the future.
    QObject::connect(watcher, &QFutureWatcher<Result>::finished, receiver, [watcher, done = std::move(done)] {
        done(watcher->result());
        // Deleted later, not at once, since this runs inside the watcher's own signal.
        watcher->deleteLater();
    });
    watcher->setFuture(future);
}

} // namespace

MainWindow::MainWindow()
    : m_ui(std::make_unique<Ui::MainWindow>())
    , m_messages(new MessagePresenter(this))
{
    // Closing deletes the window, which is why closeEvent emits closing before the base handler
    // runs.
    setAttribute(Qt::WA_DeleteOnClose);
    m_ui->setupUi(this);
    // m_pages is indexed by tab index, so the designed tabs must be exactly the pages makePage
    // knows.
    Q_ASSERT(m_ui->pageTabs->count() == kPageCount);
    m_findings = new FindingsLine(m_ui->statusBar);
    m_ui->statusBar->addWidget(m_findings, 1);
    // Only the page of the tab current at start is built now; the others wait for their tab.
    page(m_ui->pageTabs->currentIndex());
    connect(m_ui->pageTabs, &QTabWidget::currentChanged, this, [this](int index) {
        // currentChanged passes -1 when no tab is current, and that index has no page.
        if (index >= 0)
            page(index);
    });

    connect(m_ui->showAction, &QAction::triggered, this, &MainWindow::showWindow);
    connect(m_ui->hideAction, &QAction::triggered, this, &MainWindow::hideWindow);
    connect(m_ui->closeAction, &QAction::triggered, this, &MainWindow::close);
    connect(m_ui->hideButton, &QPushButton::clicked, this, &MainWindow::hideWindow);
    connect(m_ui->resetInputsAction, &QAction::triggered, this, &MainWindow::resetInputs);
    connect(m_ui->keepTagAction, &QAction::triggered, this, [this] {
        // A cancelled dialog leaves `given` false and nothing is kept; an empty name is reported
        // by keepTagInFocus.
        bool given = false;
        const QString name = QInputDialog::getText(this, u"保存为我的标签"_s, u"名称："_s, QLineEdit::Normal, QString(), &given);
        if (given)
            keepTagInFocus(name);
    });
    connect(m_ui->manageTagsAction, &QAction::triggered, this, &MainWindow::manageUserTags);
    m_siteWatch = new QFileSystemWatcher(this);
    m_siteChanged = new QTimer(this);
    m_siteChanged->setSingleShot(true);
    m_siteChanged->setInterval(500);
    // Each change to a watched file or folder restarts the 500 ms single-shot timer, so a burst of
    // saves rereads the site once, half a second after the last one.
    connect(m_siteWatch, &QFileSystemWatcher::fileChanged, m_siteChanged, qOverload<>(&QTimer::start));
    connect(m_siteWatch, &QFileSystemWatcher::directoryChanged, m_siteChanged, qOverload<>(&QTimer::start));
    // A site closed meanwhile, with an empty root, is not reread.
    connect(m_siteChanged, &QTimer::timeout, this, [this] {
        if (!m_siteRoot.isEmpty())
            openSite(m_siteRoot);
    });
    connect(m_ui->openSiteAction, &QAction::triggered, this, [this] {
        const QString root = QFileDialog::getExistingDirectory(this, u"打开网站目录"_s, m_siteRoot);
        // A cancelled dialog gives an empty root, and the open site stays as it is.
        if (!root.isEmpty())
            openSite(root);
    });
    // The group makes the two charset actions exclusive; whichever is checked after a trigger is
    // read back and passed to the built pages.
    auto *charsets = new QActionGroup(this);
    charsets->addAction(m_ui->gbkSiteAction);
    charsets->addAction(m_ui->utf8SiteAction);
    connect(charsets, &QActionGroup::triggered, this, [this] { setSiteCharset(siteCharset()); });

    addShortcuts();

    // Polls only while the window is hidden to the tray: hideWindow starts it and
    // checkTrayWhileHidden stops it.
    m_trayWatch = new QTimer(this);
    m_trayWatch->setInterval(500);
    connect(m_trayWatch, &QTimer::timeout, this, &MainWindow::checkTrayWhileHidden);

    // The window opens at its designed size or at the size its first page needs, whichever is
    // larger, and never larger than the screen: a page that needs more room than the window has
    // scrolls.
    move(50, 50);
    // expandedTo takes the larger of each dimension: a designed 800×600 with a hint of 900×500
    // gives 900×600.
    resize(size().expandedTo(sizeHint()));
    // Fitted again in completeStartUp, once the frame around the window is known.
    fitToScreen();
}

MainWindow::~MainWindow() = default;

void MainWindow::fitToScreen()
{
    // A window not yet on any screen is left as it is.
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize frame = frameGeometry().size() - geometry().size(); // known once the window is shown
    // boundedTo takes the smaller of each dimension, so the window with its frame fits the
    // available area. Below, each upper bound is kept no smaller than its lower one, as std::clamp
    // requires: a frame 2000 wide on an area from 0 to 1919 gives a bound of max(0, -81) = 0, and
    // the window goes to the left edge.
    resize(size().boundedTo(available.size() - frame));
    // The title bar on the screen, to move the window by.
    if (!available.contains(frameGeometry()))
        move(std::clamp(x(), available.left(), std::max(available.left(), available.right() - frameGeometry().width())),
             std::clamp(y(), available.top(), std::max(available.top(), available.bottom() - frameGeometry().height())));
}

// The cases follow the order of the designed tabs; a page is created without a parent and is owned
// by the scroller that page() puts it in.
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

// Builds the page on first use and wires it to the window; later calls return the same page.
Page &MainWindow::page(int index)
{
    Q_ASSERT(index >= 0 && index < kPageCount);
    // A reference to the slot, so the page created below is stored in m_pages.
    Page *&page = m_pages[std::size_t(index)];
    if (!page) {
        page = makePage(index);
        // In debug builds, every input the page declares must be bound to one of its controls.
        Q_ASSERT_X(page->unboundInputs().isEmpty(), "MainWindow::page",
                   qPrintable(u"inputs bound to no control: "_s + page->unboundInputs().join(u", "_s)));
        auto *scroller = new PageScroller(page);
        // The scroller goes into the layout of the tab's own widget from the designed form.
        m_ui->pageTabs->widget(index)->layout()->addWidget(scroller);
        scroller->show();
        connect(page, &Page::outputChanged, m_findings, &FindingsLine::show);
        connect(page, &Page::inputProblemChanged, m_findings, &FindingsLine::showInputProblem);
        connect(page, &Page::copyRequested, this, &MainWindow::copyText);
        connect(page, &Page::messageRequested, m_messages, &MessagePresenter::present);
        // The charset, site, restored inputs and append flag are handed over as the window holds
        // them now, so a page built late matches those built before it.
        page->setSiteCharset(siteCharset());
        connect(page, &Page::siteNoteChanged, this, [this](const QString &note) { statusBar()->showMessage(note, 8000); });
        page->setSite(m_site);
        page->restoreInputs(m_pendingInputs);
        // removeAll returns how many entries it removed; the tab's pending flag moves into the
        // page, and from then on appendingPages asks the page.
        page->setAppends(m_pendingAppends.removeAll(m_ui->pageTabs->widget(index)->objectName()) > 0);
    }
    return *page;
}

// Builds each page not yet built; pages already built stay as they are.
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
    // Actions added to the window fire while the focus is anywhere in it.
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
    // Key_1 + index is the digit key one above the index: index 0 gives Ctrl+1 and index 6 gives
    // Ctrl+7.
    for (int index = 0; index < kPageCount; ++index) {
        auto *action = new QAction(this);
        action->setShortcut(QKeySequence(Qt::CTRL | (Qt::Key_1 + index)));
        connect(action, &QAction::triggered, this, [this, index] { setCurrentPage(index); });
        addAction(action);
    }
}

void MainWindow::generateOnCurrentPage()
{
    // Builds the current page first if it has not been built yet.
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
        // The clipboard is set only below, for text that is not empty.
        statusBar()->showMessage(u"没有复制：输出框是空的"_s, 3000);
        return;
    }
    QGuiApplication::clipboard()->setText(text);
    // With quiet copies on, the status bar says what was copied; otherwise a dialog asks, and its
    // true answer turns quiet copies on.
    if (quietCopies())
        statusBar()->showMessage(confirmation.text, 3000);
    else if (m_messages->confirmCopy(confirmation))
        setQuietCopies(true); // as the menu's "复制后不再提示" does, and shown there
}

void MainWindow::openFinder()
{
    // The entries are read again at each opening, so tags saved or removed since the last opening
    // show up.
    QString tagsProblem;
    QList<FinderEntry> entries = FinderEntries(&tagsProblem); // the user's tags as kept now
    // The finder is made once, under the central widget, and connected once; later openings only
    // refresh its entries.
    if (!m_finder) {
        m_finder = new Finder(std::move(entries), centralWidget());
        connect(m_finder, &Finder::chosen, this, &MainWindow::performFinderEntry);
    } else {
        m_finder->setEntries(std::move(entries));
    }
    // A tags file that cannot be read is reported in the status bar, and the finder still opens.
    if (!tagsProblem.isEmpty())
        statusBar()->showMessage(u"我的标签读不了：%1 %2（文件没有改动）"_s.arg(UserTagsPath(), tagsProblem), 10000);
    m_finder->open();
}

// A pick is performed as a click on its radio button; a builder's page comes forward with the
// focus in its first input box, ready for its values.
void MainWindow::performFinderEntry(const FinderEntry &entry)
{
    // The entry names its page by tab text. The first tab with that text takes it, and an entry
    // whose page matches no tab does nothing.
    for (int index = 0; index < kPageCount; ++index) {
        if (m_ui->pageTabs->tabText(index) != entry.page)
            continue;
        // Building the page before selecting it gives the pick and the focus a page that exists.
        Page &chosen = page(index);
        setCurrentPage(index);
        switch (entry.kind) {
        case FinderEntry::Kind::Pick:
            chosen.pick(entry.entryId, entry.caption, entry.group);
            break;
        case FinderEntry::Kind::Builder:
            chosen.focusFirstInput(entry.builder);
            break;
        case FinderEntry::Kind::UserTag: {
            // The tags are read again from the file, and each tag whose id equals the entry's is
            // performed.
            const UserTagList tags = ReadUserTags(UserTagsPath());
            if (!tags.problem.isEmpty())
                statusBar()->showMessage(u"我的标签读不了：%1 %2（文件没有改动）"_s.arg(UserTagsPath(), tags.problem), 10000);
            for (const UserTag &tag : tags.tags) {
                if (UserTagId(tag) == entry.entryId)
                    performUserTag(tag);
            }
            break;
        }
        }
        return;
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Installed on the whole application, the filter sees this event for any widget before the
    // widget does.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const auto *widget = qobject_cast<QWidget *>(watched);
        // Left unaccepted, the key goes on to the window's shortcut instead of the box.
        if (widget && widget->window() == this && key->modifiers() == Qt::ControlModifier
            && (key->key() == Qt::Key_K || key->key() == Qt::Key_F))
            return true;
    }
    // Other events, and Ctrl+K or Ctrl+F in another window or with other modifiers (Ctrl+Shift+K),
    // go on as usual.
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::quietCopies() const
{
    // The menu action's check is the one setting, so the menu shows it whichever way it was
    // changed.
    return m_ui->quietCopiesAction->isChecked();
}

void MainWindow::setQuietCopies(bool quiet)
{
    m_ui->quietCopiesAction->setChecked(quiet);
}

bool MainWindow::keepTagInFocus(const QString &name)
{
    // The name is trimmed, so a name of spaces alone is empty; no tag at all means the page has no
    // builder.
    const std::optional<UserTag> tag = page(currentPage()).tagInFocus(name.trimmed());
    if (!tag || tag->name.isEmpty()) {
        statusBar()->showMessage(tag ? u"没有保存：名称是空的"_s : u"没有保存：这一页没有生成器"_s, 3000);
        return false;
    }
    // KeepUserTag writes the file; a file it cannot read is renamed aside, under the name in
    // update.setAside.
    const IniUpdate update = KeepUserTag(UserTagsPath(), *tag);
    // A file set aside is said for longer: the user may want to look at it.
    const QString aside = update.setAside.isEmpty()
        ? QString()
        : u"（原来的 %1 读不了，已原样改名为 %2）"_s.arg(UserTagsPath(), update.setAside);
    // A problem means nothing was kept, and it is shown for 10 seconds.
    if (!update.problem.isEmpty()) {
        statusBar()->showMessage(u"没有保存：%1 %2%3"_s.arg(UserTagsPath(), update.problem, aside), 10000);
        return false;
    }
    // The message gives the name as typed and, for the command line, its escaped form after "my/";
    // it stays 15 seconds when a file was set aside, 3 otherwise.
    statusBar()->showMessage(u"已保存为我的标签“%1”：Ctrl+K 查找，或 vellumark snippet %2%3"_s.arg(
                                 tag->name, u"my/"_s + EscapedTagName(tag->name), aside),
                             aside.isEmpty() ? 3000 : 15000);
    // A dialog built earlier is refilled, whether it is shown or not, so the new tag appears in
    // it.
    if (m_userTagsDialog)
        fillUserTagsList();
    return true;
}

bool MainWindow::performUserTag(const UserTag &tag)
{
    // The tag names its builder; a builder not among the window's known ones cannot be performed.
    const QList<BuilderDescription> builders = WindowBuilderDescriptions();
    const auto builder = std::find_if(builders.cbegin(), builders.cend(),
                                      [&tag](const BuilderDescription &known) { return known.name == tag.builder; });
    if (builder == builders.cend())
        return false;
    // The builder's page is found by tab text, as for finder entries; when no tab matches, the
    // result is false.
    for (int index = 0; index < kPageCount; ++index) {
        if (m_ui->pageTabs->tabText(index) != builder->page)
            continue;
        Page &chosen = page(index);
        setCurrentPage(index);
        // The text is the tag's as kept: written for the charset kept with it.
        chosen.setSiteCharset(tag.charset);
        const bool performed = chosen.perform(tag);
        // Restored to the window's charset whatever perform returned.
        chosen.setSiteCharset(siteCharset());
        return performed;
    }
    return false;
}

bool MainWindow::deleteUserTag(const QString &name)
{
    // The status bar reports either outcome; the result is true only when the delete reported no
    // problem.
    const IniUpdate update = DeleteUserTag(UserTagsPath(), name);
    if (update.problem.isEmpty())
        statusBar()->showMessage(u"已删除我的标签“%1”"_s.arg(name), 3000);
    else
        statusBar()->showMessage(u"没有删除“%1”：%2 %3"_s.arg(name, UserTagsPath(), update.problem), 10000);
    if (m_userTagsDialog)
        fillUserTagsList();
    return update.problem.isEmpty();
}

bool MainWindow::renameUserTag(const QString &name, const QString &newName)
{
    // The new name is trimmed both for the file and for the messages.
    const IniUpdate update = RenameUserTag(UserTagsPath(), name, newName.trimmed());
    if (update.problem.isEmpty())
        statusBar()->showMessage(u"已把我的标签“%1”改名为“%2”"_s.arg(name, newName.trimmed()), 3000);
    else
        statusBar()->showMessage(u"没有改名“%1”：%2 %3"_s.arg(name, UserTagsPath(), update.problem), 10000);
    // After a rename the list keeps the tag chosen, under its new name when the rename worked and
    // under the old one when it did not.
    if (m_userTagsDialog)
        fillUserTagsList(update.problem.isEmpty() ? newName.trimmed() : name);
    return update.problem.isEmpty();
}

QDialog *MainWindow::manageUserTags()
{
    // The dialog is built once and kept. Its parts are found again by object name, so
    // fillUserTagsList and the focus call below depend on these names.
    if (!m_userTagsDialog) {
        auto *dialog = new QDialog(this);
        dialog->setObjectName(u"管理我的标签"_s);
        dialog->setWindowTitle(u"管理我的标签"_s);
        auto *list = new QListWidget(dialog);
        list->setObjectName(u"我的标签列表"_s);
        list->setAccessibleName(u"我的标签"_s);
        auto *listLabel = new QLabel(u"我的标签(&L)："_s, dialog);
        listLabel->setBuddy(list);
        auto *newName = new QLineEdit(dialog);
        newName->setObjectName(u"新名称"_s);
        newName->setAccessibleName(u"新名称"_s);
        auto *nameLabel = new QLabel(u"新名称(&N)："_s, dialog);
        nameLabel->setBuddy(newName);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        QPushButton *rename = buttons->addButton(u"重命名(&R)"_s, QDialogButtonBox::ActionRole);
        rename->setObjectName(u"重命名"_s);
        QPushButton *remove = buttons->addButton(u"删除(&D)"_s, QDialogButtonBox::ActionRole);
        remove->setObjectName(u"删除"_s);
        auto *problem = new QLabel(dialog);
        problem->setObjectName(u"我的标签问题"_s);
        problem->setWordWrap(true);
        problem->setTextFormat(Qt::PlainText);
        auto *layout = new QVBoxLayout(dialog);
        layout->addWidget(listLabel);
        layout->addWidget(list);
        layout->addWidget(problem);
        auto *form = new QFormLayout;
        form->addRow(nameLabel, newName);
        layout->addLayout(form);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        // The name comes from the item's UserRole data, which holds the tag's own name, not from
        // the shown text, which is its escaped form.
        const auto chosenName = [list]() -> std::optional<QString> {
            const QListWidgetItem *item = list->currentItem();
            return item ? std::optional(item->data(Qt::UserRole).toString()) : std::nullopt;
        };
        // Choosing a tag puts its name in the box, ready to be edited into the new one.
        connect(list, &QListWidget::currentItemChanged, newName, [newName](const QListWidgetItem *item) {
            newName->setText(item ? item->data(Qt::UserRole).toString() : QString());
        });
        // Rename and delete act on the chosen tag; with none chosen, the click does nothing.
        connect(rename, &QPushButton::clicked, this, [this, chosenName, newName] {
            if (const std::optional<QString> name = chosenName())
                renameUserTag(*name, newName->text());
        });
        connect(remove, &QPushButton::clicked, this, [this, chosenName] {
            if (const std::optional<QString> name = chosenName())
                deleteUserTag(*name);
        });
        m_userTagsDialog = dialog;
    }
    fillUserTagsList();
    // open() shows the dialog window-modal and returns at once; the list then takes the focus.
    m_userTagsDialog->open();
    m_userTagsDialog->findChild<QListWidget *>(u"我的标签列表"_s)->setFocus(Qt::OtherFocusReason);
    return m_userTagsDialog;
}

// The dialog's list as the file holds it now, the tag named chosen (by default the one chosen
// before).
void MainWindow::fillUserTagsList(const QString &choose)
{
    auto *list = m_userTagsDialog->findChild<QListWidget *>(u"我的标签列表"_s);
    auto *problem = m_userTagsDialog->findChild<QLabel *>(u"我的标签问题"_s);
    // The tag chosen after the refill is `choose` when given, else the one chosen before the
    // refill, else none.
    const QString before = !choose.isEmpty() ? choose
        : list->currentItem()                ? list->currentItem()->data(Qt::UserRole).toString()
                                             : QString();
    const UserTagList tags = ReadUserTags(UserTagsPath());
    // Clearing deletes the items and drops the current one, which is why the earlier choice was
    // read first.
    list->clear();
    QListWidgetItem *chosen = nullptr;
    for (const UserTag &tag : tags.tags) {
        auto *item = new QListWidgetItem(EscapedTagName(tag.name), list);
        item->setData(Qt::UserRole, tag.name);
        if (tag.name == before)
            chosen = item;
    }
    // A name no longer in the file falls back to the first item; an empty list has no item 0, so
    // nothing is chosen.
    list->setCurrentItem(chosen ? chosen : list->item(0));
    // A read problem wins over the empty-list hint; with tags and no problem the text is empty and
    // the label is hidden.
    problem->setText(tags.problem.isEmpty() ? tags.tags.isEmpty() ? u"还没有我的标签：在生成器里按“保存为我的标签…”保存"_s : QString()
                                            : u"我的标签读不了：%1 %2（文件没有改动）"_s.arg(UserTagsPath(), tags.problem));
    problem->setVisible(!problem->text().isEmpty());
}

HeaderBytes MainWindow::siteCharset() const
{
    // Anything other than UTF-8 checked counts as GBK.
    return m_ui->utf8SiteAction->isChecked() ? HeaderBytes::Utf8 : HeaderBytes::Gbk;
}

void MainWindow::setSiteCharset(HeaderBytes charset)
{
    (charset == HeaderBytes::Utf8 ? m_ui->utf8SiteAction : m_ui->gbkSiteAction)->setChecked(true);
    // Only built pages are told here; a page built later takes the charset in page().
    for (Page *built : m_pages) {
        if (built)
            built->setSiteCharset(charset);
    }
}

QHash<QString, QString> MainWindow::changedInputs() const
{
    // Restored values come first, and each built page's changed inputs overwrite them by key: a
    // key restored as "a" and since changed to "b" on its page comes out as "b".
    QHash<QString, QString> values = m_pendingInputs;
    for (const Page *page : m_pages) {
        if (page)
            values.insert(page->changedInputs());
    }
    return values;
}

void MainWindow::restoreInputs(const QHash<QString, QString> &values)
{
    // Kept whole for pages built later, while built pages restore from it now.
    m_pendingInputs = values;
    for (Page *page : m_pages) {
        if (page)
            page->restoreInputs(m_pendingInputs);
    }
}

void MainWindow::resetInputs()
{
    // Cleared so that pages built later start at their defaults rather than at restored values.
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
        // A tab is identified by its widget's object name.
        const QString tab = m_ui->pageTabs->widget(index)->objectName();
        const Page *page = m_pages[std::size_t(index)];
        // A built page answers for itself; an unbuilt one is answered by the pending list.
        if (page ? page->appends() : m_pendingAppends.contains(tab))
            tabs.append(tab);
    }
    return tabs;
}

void MainWindow::setAppendingPages(const QStringList &tabs)
{
    // The pending list is rebuilt from nothing, and built pages take their flag at once.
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
    // The base handler runs first, so the paint this request brings is done before completeStartUp
    // is posted; several requests may post it before it runs, hence the guard there.
    const bool handled = QMainWindow::event(event);
    // An update request of the window paints it whole: what waits for the first paint comes once
    // that paint is on the screen.
    if (event->type() == QEvent::UpdateRequest && !m_startUpComplete)
        QTimer::singleShot(0, this, &MainWindow::completeStartUp);
    return handled;
}

void MainWindow::completeStartUp()
{
    // Ignores posts from update requests that arrived before the first post ran.
    if (m_startUpComplete)
        return;
    m_startUpComplete = true;
    // The frame is known now, so the window's size and place can be fitted with it included.
    fitToScreen();
    // The icons come through readers of their one format, from IconFrom.
    setWindowIcon(IconFrom(u":/icons/vellumark-128.png"_s, "png"));
    // The tray icon is owned by the window and made only now, after the first paint.
    auto *tray = new QSystemTrayIcon(IconFrom(u":/icons/vellumark-tray.ico"_s, "ico"), this);
    tray->setToolTip(u"Vellumark"_s);
    connect(tray, &QSystemTrayIcon::activated, this, &MainWindow::onTrayActivated);
    tray->show();
    // The site opened last time, read after the first paint.
    if (!m_siteRoot.isEmpty())
        openSite(m_siteRoot);
}

void MainWindow::openSite(const QString &root)
{
    // Each opening takes the next number, and callbacks carrying an older number return at once,
    // so only the latest opening's results are applied: opening A (1) and then B (2) drops A's
    // folder when it arrives carrying 1.
    const int reading = ++m_siteReading;
    m_siteRoot = root;
    // The old site is dropped at once, from the window, the watcher and the built pages, while the
    // new one is read.
    m_site.reset();
    // removePaths warns on an empty list, so each list is removed only when it is not empty.
    if (!m_siteWatch->files().isEmpty())
        m_siteWatch->removePaths(m_siteWatch->files());
    if (!m_siteWatch->directories().isEmpty())
        m_siteWatch->removePaths(m_siteWatch->directories());
    for (Page *built : m_pages) {
        if (built)
            built->setSite(nullptr);
    }
    // An empty root closes the site: there is nothing to read, and siteLoaded is emitted right
    // away.
    if (root.isEmpty()) {
        emit siteLoaded();
        return;
    }
    statusBar()->showMessage(u"正在读取网站 %1 …"_s.arg(QDir::toNativeSeparators(root)));
    // The folder is read on its own thread; the root is copied into the work, so the work does not
    // depend on the window.
    WhenDone<SiteFolder>(this, OnThreadOfItsOwn<SiteFolder>([root] { return ReadSite(root, false); }),
                         [this, reading](const SiteFolder &folder) { siteFolderRead(reading, folder); });
}

void MainWindow::siteFolderRead(int reading, const SiteFolder &folder)
{
    // A folder from a superseded opening is dropped.
    if (reading != m_siteReading)
        return;
    const QString shown = QDir::toNativeSeparators(m_siteRoot);
    if (!folder.found()) {
        statusBar()->showMessage(u"没有打开网站：%1 %2"_s.arg(shown, folder.problem.isEmpty() ? u"里没有 data/common.inc.php"_s : folder.problem), 30000);
        emit siteLoaded();
        return;
    }
    // Its files are watched from now on (never uploads/ or the templates: only what its facts
    // come from); the folders too, as an editor may save by writing a new file in the old one's
    // place.
    for (const QString &name : {u"data"_s, u"data/common.inc.php"_s, u"data/config.cache.inc.php"_s, u"include"_s,
                                u"include/common.inc.php"_s, u"include/extend.func.php"_s, u"include/taglib"_s}) {
        // Only paths that exist are watched; a file created later in a watched folder changes that
        // folder, and the change rereads the site.
        if (const QString path = folder.root + u'/' + name; QFileInfo::exists(path))
            m_siteWatch->addPath(path);
    }
    // Only these two charsets are taken from the site; any other leaves the window's choice as it
    // is.
    if (folder.charset == u"utf-8"_s || folder.charset == u"gbk"_s)
        setSiteCharset(folder.charset == u"utf-8"_s ? HeaderBytes::Utf8 : HeaderBytes::Gbk);
    // Without a database name the site stays open with no structure, and the pages keep a null
    // site.
    if (folder.database.name.isEmpty()) {
        statusBar()->showMessage(u"已打开网站 %1：它的文件里没有说数据库在哪里，栏目和模型列不出来"_s.arg(shown), 30000);
        emit siteLoaded();
        return;
    }
    // A database named by a file someone else wrote, or on another computer, is connected to
    // only when the user says so: a hostile server can ask a MySQL client for local files.
    if (const QString why = folder.whyNotConnectByItself(); !why.isEmpty()) {
        // The question box is modal and runs an event loop, during which the user can open another
        // site.
        const auto answer = QMessageBox::question(
            this, u"连接网站的数据库"_s,
            u"%1\n\n要连接 %2 读取栏目和模型吗？只读取，不写入。"_s.arg(why, folder.database.describe()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // The number is therefore checked again after the answer, so a newer opening wins.
        if (reading != m_siteReading)
            return;
        if (answer != QMessageBox::Yes) {
            statusBar()->showMessage(u"已打开网站 %1，没有连接它的数据库"_s.arg(shown), 30000);
            emit siteLoaded();
            return;
        }
    }
    statusBar()->showMessage(u"正在读取网站 %1 的数据库 …"_s.arg(shown));
    // The folder is captured by value, so its root is still at hand once the database has been
    // read.
    WhenDone<SiteDatabaseContent>(this, LoadSiteDatabase(folder.database, folder.charset),
                                  [this, reading, folder](const SiteDatabaseContent &content) {
                                      siteDatabaseRead(reading, folder, content);
                                  });
}

void MainWindow::siteDatabaseRead(int reading, const SiteFolder &folder, const SiteDatabaseContent &content)
{
    // A result from a superseded opening is dropped.
    if (reading != m_siteReading)
        return;
    const QString shown = QDir::toNativeSeparators(folder.root);
    // A database that was not reached leaves the site open without structure.
    if (!content.reached) {
        statusBar()->showMessage(u"已打开网站 %1，但数据库没有读到：%2"_s.arg(shown, content.problem), 30000);
        emit siteLoaded();
        return;
    }
    // One shared, read-only structure serves the window and the built pages; pages built later get
    // it in page().
    m_site = std::make_shared<const SiteStructure>(content.structure);
    for (Page *built : m_pages) {
        if (built)
            built->setSite(m_site);
    }
    statusBar()->showMessage(u"已打开网站 %1：%2 个栏目，%3 个模型"_s.arg(shown)
                                 .arg(m_site->columns.size())
                                 .arg(m_site->models.size()),
                             30000);
    // siteLoaded is emitted on each path that ends an opening not superseded, whether it ended
    // with a problem or with the structure.
    emit siteLoaded();
}

void MainWindow::showWindow()
{
    // Clears only the minimised bit, so a maximised window comes back maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    // Raising and activating bring the window in front and give it the focus, as far as the
    // platform allows.
    raise();
    activateWindow();
}

void MainWindow::hideWindow()
{
    // The window is hidden only when a tray icon can bring it back; the tray is then checked every
    // 500 ms.
    if (IsTrayAvailable()) {
        hide();
        m_trayWatch->start();
    } else {
        showMinimized();
    }
}

void MainWindow::checkTrayWhileHidden()
{
    // The timer stops once the window is visible again, whatever made it visible.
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
    // Emitted before the base handler, while the window is whole; with WA_DeleteOnClose, an
    // accepted close then deletes it.
    emit closing();
    QMainWindow::closeEvent(event);
}

void MainWindow::onTrayActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Left click and double click show the window, the context click pops up the program menu at
    // the cursor, and middle or unknown clicks do nothing.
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
