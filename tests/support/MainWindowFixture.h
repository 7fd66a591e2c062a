#pragma once
// The real main window for widget tests, with message boxes recorded instead of shown and a
// notification area assumed present. Every page is built and wired up front, or, as the program
// does it, only the first, the others when they are first shown.

#include "app/MainWindow.h"
#include "app/Messages.h"
#include "app/TrayAvailability.h"
#include "support/GbkSize.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QWidget>

#include <functional>
#include <memory>

class MainWindowFixture {
public:
    enum class Pages {
        BuiltUpFront,
        BuiltWhenShown, // as the program builds them; widget() finds only the controls of pages built
    };

    explicit MainWindowFixture(Pages pages = Pages::BuiltUpFront);
    ~MainWindowFixture();

    MainWindow &window() { return *m_window; }

    // The control with this object name; the test fails (and aborts) when there is none.
    template <typename T = QWidget>
    T *widget(QStringView name) const
    {
        auto *control = m_window->findChild<T *>(name.toString());
        if (!control)
            qFatal("No control %s of the expected kind", qUtf8Printable(name.toString()));
        return control;
    }

    // Brings the control's page to the front and clicks the control with the mouse.
    void click(QStringView name);
    // Replaces the text of an edit box as a user would: select all, then type.
    void type(QStringView name, const QString &text);
    // An edit box's text as the program reads it: CR LF line breaks in a multi-line box.
    QString content(QStringView name) const;
    bool checked(QStringView radio) const;
    void select(QStringView combo, int index);
    // The content of every edit box of the window, by object name.
    QHash<QString, QString> editBoxContents() const;

    // The messages the window presented, in order; onMessage runs where each box would be on the
    // screen. No box is shown: each message returns at once, as if the user had pressed OK.
    struct Recorder {
        QList<Message> messages;
        std::function<void(const Message &)> onMessage;
    };

    TrayAvailabilityOverride trayPresent{true};
    Recorder messages;

private:
    std::unique_ptr<MainWindow> m_window;
};

// The menu's item with this caption; null when it has none.
inline QAction *MenuAction(const QMenu &menu, QStringView caption)
{
    for (QAction *action : menu.actions()) {
        if (action->text() == caption)
            return action;
    }
    return nullptr;
}

// The text as the clipboard holds it now.
QString ClipboardText();
// Puts a text on the clipboard, as another program would.
void SetClipboardText(const QString &text);
