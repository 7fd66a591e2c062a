#pragma once
// The main window: the seven pages in tabs, the program menu, the keyboard shortcuts, the finder
// (Ctrl+K) and the notification-area icon. It owns what the pages ask for: the clipboard and the
// copy confirmations, the message boxes and the line of findings in the status bar.

#include "core/TemplateTokens.h"

#include <QHash>
#include <QMainWindow>
#include <QSystemTrayIcon>

#include <array>
#include <memory>

namespace Ui {
class MainWindow;
}
class Finder;
class FindingsLine;
class MessagePresenter;
class Page;
class QDialog;
class QFileSystemWatcher;
class QTimer;
struct FinderEntry;
struct SiteDatabaseContent;
struct SiteFolder;
struct SiteStructure;
struct UserTag;
struct Message;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and its first page; every other page is built and wired when it is
    // first shown. The window is deleted when it is closed.
    MainWindow();
    ~MainWindow() override;

    static constexpr int kPageCount = 7;

    // The page at this tab position, built and wired if that has not happened yet.
    Page &page(int index);
    void ensureAllPages();
    int currentPage() const;
    void setCurrentPage(int index);

    MessagePresenter &messages() const { return *m_messages; }

    // What the first paint need not wait for, done right after it (or now, when called): the
    // window's icon, and the icon in the notification area (a click shows the window, a context
    // click pops up the program menu).
    void completeStartUp();

    // Shows the window, restored from minimised and raised.
    void showWindow();
    // Hides the window to the notification area. Without one nothing could bring a hidden window
    // back, so the window is minimised instead; and should the notification area go away while
    // the window is hidden, the window comes back minimised.
    void hideWindow();

    // Ctrl+Return: runs the current page's main builder, if it has one.
    void generateOnCurrentPage();
    // Ctrl+Shift+C: copies the current page's output box as its copy button does.
    void copyCurrentPage();
    // Ctrl+K or Ctrl+F: opens the finder over the top of the window (made on first use).
    void openFinder();

    // Puts the text on the clipboard byte for byte, then confirms: in a message box, or for
    // three seconds in the status bar when the user chose "复制后不再提示". An empty text is not
    // copied; the status bar says so.
    void copyText(const QString &text, const Message &confirmation);

    bool quietCopies() const;
    void setQuietCopies(bool quiet);

    // "保存为我的标签": keeps the values of the builder in focus under the name, in the user's tags
    // file (in place of a tag of that name), and says so in the status bar. False when nothing was
    // kept: a page without builders, an empty name, a file that cannot be written. A file that
    // could not be read is set aside first, and the status bar says where.
    bool keepTagInFocus(const QString &name);
    // "管理我的标签": a box listing the user's tags, to rename ("重命名") or delete ("删除") one,
    // opened over the window (and returned) without waiting for it.
    QDialog *manageUserTags();
    // Deletes or renames a tag of the user's, and says so in the status bar. False when nothing
    // changed: no such tag, a name taken, a file that cannot be read or written.
    bool deleteUserTag(const QString &name);
    bool renameUserTag(const QString &name, const QString &newName);
    // Sets a kept tag's values into its builder and generates, the text written for the site
    // charset kept with the tag (as "vellumark snippet my/NAME" writes it), whatever the window's
    // is; the window's charset stays as it is. False when no page has the tag's builder.
    bool performUserTag(const UserTag &tag);

    // "网站编码": the site's character set, GBK or UTF-8, for every page's builders and checks.
    HeaderBytes siteCharset() const;
    void setSiteCharset(HeaderBytes charset);

    // The builders' inputs that hold other than their initial value, by their key
    // ("builder/option"): those of the pages built as they are now, the others as remembered.
    QHash<QString, QString> changedInputs() const;
    // Sets the inputs of the pages built; the other pages set theirs when they are built.
    void restoreInputs(const QHash<QString, QString> &values);
    // "恢复默认值": every builder's inputs back to their initial values, on every page, and none
    // remembered. No output box changes, nor any page's "追加".
    void resetInputs();

    // The tabs whose page has "追加" on, by the tab's object name.
    QStringList appendingPages() const;
    // Turns "追加" on for the pages of these tabs and off for the others; a page not built yet
    // takes it when it is built.
    void setAppendingPages(const QStringList &tabs);

    // "打开网站目录…": the DedeCMS site in this folder. Its files are read, then its database,
    // each on a thread of its own (the window never waits on them); once read, the id boxes offer
    // its columns and models by name, and the site charset is its own. An empty folder: no site.
    void openSite(const QString &root);
    // The folder last opened, remembered; the site is read again after the next start's first
    // paint.
    QString siteRoot() const { return m_siteRoot; }
    void setRememberedSiteRoot(const QString &root) { m_siteRoot = root; }
    // The columns and models read from the site's database; null before, or without one.
    std::shared_ptr<const SiteStructure> site() const { return m_site; }

signals:
    // The window is about to close for good.
    void closing();
    // A site's reading ended, read or not; the status line says which.
    void siteLoaded();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Page *makePage(int index);
    // The window no larger than the screen's available area, and on it.
    void fitToScreen();
    void onTrayActivated(QSystemTrayIcon::ActivationReason reason);
    void addShortcuts();
    void checkTrayWhileHidden();
    void performFinderEntry(const FinderEntry &entry);
    void fillUserTagsList(const QString &choose = QString());
    void siteFolderRead(int reading, const SiteFolder &folder);
    void siteDatabaseRead(int reading, const SiteFolder &folder, const SiteDatabaseContent &content);

    std::unique_ptr<Ui::MainWindow> m_ui;
    std::array<Page *, kPageCount> m_pages = {};
    bool m_startUpComplete = false;
    MessagePresenter *m_messages;
    FindingsLine *m_findings;
    QTimer *m_trayWatch;
    Finder *m_finder = nullptr;
    QDialog *m_userTagsDialog = nullptr;
    QString m_siteRoot;
    std::shared_ptr<const SiteStructure> m_site;
    int m_siteReading = 0; // counts the readings begun: a reading overtaken by another is dropped
    // The site's files its facts come from: a change reads the site again.
    QFileSystemWatcher *m_siteWatch = nullptr;
    QTimer *m_siteChanged = nullptr; // gathers the changes of one save into one reading
    QHash<QString, QString> m_pendingInputs; // for the pages not built yet
    QStringList m_pendingAppends;            // the same
};
