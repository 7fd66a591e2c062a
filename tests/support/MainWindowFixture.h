#pragma once
// The real main window for widget tests: loaded from its form with every handler bound, with
// message boxes recorded instead of shown and a notification area assumed present.

#include "runtime/Services.h"
#include "runtime/Window.h"

#include <QHash>
#include <QWidget>

#include <memory>

class MainWindowFixture {
public:
    MainWindowFixture();
    ~MainWindowFixture();

    Window &window() { return *m_window; }

    template <typename T = QWidget>
    T *widget(QStringView name) const { return m_window->control<T>(name); }

    // Brings the control's page to the front and clicks the control with the mouse.
    void click(QStringView name);
    // Replaces the text of an edit box as a user would: select all, then type.
    void type(QStringView name, const QString &text);
    QString content(QStringView name) const { return ReadProperty(*m_window, name, Content); }
    bool checked(QStringView radio) const { return ReadProperty(*m_window, radio, Checked); }
    void select(QStringView combo, int index);
    // The content of every edit box of the window, by form name.
    QHash<QString, QString> editBoxContents() const;

    TrayAvailabilityOverride trayPresent{true};
    MessageRecorder messages;

private:
    std::unique_ptr<Window> m_window;
};

// The length of a text in bytes of the GBK code page, as the program's texts are counted.
qsizetype GbkSize(const QString &text);
// The text as the clipboard holds it now.
QString ClipboardText();
