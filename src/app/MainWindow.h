#pragma once
// The main window: the form's seven pages wired to the composers, the program menu, the
// keyboard shortcuts, the finder (Ctrl+K) and the notification-area icon.

#include "forms/FormDefinition.h"

#include <QMainWindow>
#include <QSystemTrayIcon>

#include <array>

class Finder;
class QMenu;
class QTabWidget;
class QTimer;
struct FinderEntry;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and its first page; every other page is built and wired when it is
    // first shown. The window is deleted when it is closed.
    MainWindow();

    // Builds and wires the page if that has not happened yet.
    void ensurePage(int index);
    void ensureAllPages();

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

    // Ctrl+Return: presses the current page's generate button, if it has one.
    void generateOnCurrentPage();
    // Ctrl+Shift+C: copies the current page's output box as its copy button does.
    void copyCurrentPage();
    // Ctrl+K or Ctrl+F: opens the finder over the top of the window (made on first use).
    void openFinder();

    // "复制后不再提示": a copy is confirmed in the status bar instead of a message box.
    bool quietCopies() const;
    void setQuietCopies(bool quiet);

signals:
    // The window is about to close for good.
    void closing();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onTrayActivated(QSystemTrayIcon::ActivationReason reason);
    void addShortcuts();
    void checkTrayWhileHidden();
    void performFinderEntry(const FinderEntry &entry);

    const WindowDefinition m_form;
    std::array<bool, 7> m_pagesBuilt = {};
    bool m_startUpComplete = false;
    QTabWidget *m_tabs;
    QMenu *m_programMenu;
    QAction *m_quietCopies;
    QTimer *m_trayWatch;
    Finder *m_finder = nullptr;
};
