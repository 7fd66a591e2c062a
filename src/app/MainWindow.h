#pragma once
// The main window: the form's seven pages wired to the composers, the program menu and the
// notification-area icon.

#include <QMainWindow>
#include <QSystemTrayIcon>

class QMenu;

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

private:
    void onTrayActivated(QSystemTrayIcon::ActivationReason reason);

    QMenu *m_programMenu;
};
