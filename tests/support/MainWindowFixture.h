#pragma once
// The real main window for widget tests: built from its form with every page wired, with
// message boxes recorded instead of shown and a notification area assumed present.

#include "app/MainWindow.h"
#include "app/Messages.h"
#include "app/TrayAvailability.h"
#include "support/GbkSize.h"

#include <QHash>
#include <QWidget>

#include <memory>

class MainWindowFixture {
public:
    MainWindowFixture();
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

    TrayAvailabilityOverride trayPresent{true};
    MessageRecorder messages;

private:
    std::unique_ptr<MainWindow> m_window;
};

// The text as the clipboard holds it now.
QString ClipboardText();
// Puts a text on the clipboard, as another program would.
void SetClipboardText(const QString &text);
