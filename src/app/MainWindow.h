#pragma once
// The main window: the form's seven pages wired to the composers, the program menu, the
// keyboard shortcuts and the notification-area icon.

#include <QMainWindow>
#include <QSystemTrayIcon>

class QMenu;
class QTabWidget;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Builds the form and wires every page. The window is deleted when it is closed.
    MainWindow();

    // Puts the icon in the notification area: a click shows the window, a context click pops up
    // the program menu.
    void installTrayIcon();

    // Shows the window, restored from minimised and raised.
    void showWindow();
    // Hides the window to the notification area. Without one nothing could bring a hidden window
    // back, so the window is minimised instead.
    void hideWindow();

    // Ctrl+Return: presses the current page's generate button, if it has one.
    void generateOnCurrentPage();
    // Ctrl+Shift+C: copies the current page's output box as its copy button does.
    void copyCurrentPage();

    // "复制后不再提示": a copy is confirmed in the status bar instead of a message box.
    bool quietCopies() const;
    void setQuietCopies(bool quiet);

signals:
    // The window is about to close for good.
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onTrayActivated(QSystemTrayIcon::ActivationReason reason);
    void addShortcuts();

    QTabWidget *m_tabs;
    QMenu *m_programMenu;
    QAction *m_quietCopies;
};
