#pragma once
// The services through which handlers reach the GUI runtime. Handlers name controls by their
// form names and never touch widgets themselves.

#include "runtime/TextServices.h"
#include "runtime/Window.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

// Property slots, grouped by the type of value they hold.
enum class TextSlot { Content, Caption };  // edit box content; caption of a label, button or group
enum class FlagSlot { Visible, Checked };  // window or control visibility; radio button checked
enum class IndexSlot { SelectedIndex };    // combo box item, 0-based, -1 for none

inline constexpr TextSlot Content = TextSlot::Content;
inline constexpr TextSlot Caption = TextSlot::Caption;
inline constexpr FlagSlot Visible = FlagSlot::Visible;
inline constexpr FlagSlot Checked = FlagSlot::Checked;
inline constexpr IndexSlot SelectedIndex = IndexSlot::SelectedIndex;

// An edit box's Content has CR LF line breaks, as the platform's edit boxes hold them: a
// multi-line box gives CR LF back on every read, so a text written into it reads back unchanged.
QString ReadProperty(const Window &window, QStringView control, TextSlot slot);
bool ReadProperty(const Window &window, QStringView control, FlagSlot slot);
std::int32_t ReadProperty(const Window &window, QStringView control, IndexSlot slot);

void WriteProperty(Window &window, QStringView control, TextSlot slot, const QString &text);
void WriteProperty(Window &window, QStringView control, FlagSlot slot, bool value);
void WriteProperty(Window &window, QStringView control, IndexSlot slot, std::int32_t index);

// Message box styles.
inline constexpr int NoIcon = 0;
inline constexpr int ErrorIcon = 16;
inline constexpr int WarningIcon = 48;
inline constexpr int InformationIcon = 64;

// A modal box with one OK button; returns when it is closed. A null title means none was given:
// the box then carries the program's name.
void ShowMessage(const QString &text, int style, const QString &title = QString());

struct ShownMessage {
    QString text;
    int style = NoIcon;
    QString title; // null when no title was given
};

// While a recorder exists, ShowMessage records each message, runs onMessage (where the box
// would be on the screen) and returns at once, as if the user had pressed OK.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    QList<ShownMessage> messages;
    std::function<void(const ShownMessage &)> onMessage;
};

void SetClipboardText(const QString &text);

// Installs the notification-area icon of the window: left click and double click reach the
// window's tray handler as code 1, a context click as code 3, a middle click as code 2.
void SetTrayIcon(Window &window, const QString &iconPath, const QString &tip);
bool IsTrayAvailable();

// Overrides whether a notification area is present, for tests, while it exists.
class TrayAvailabilityOverride {
public:
    explicit TrayAvailabilityOverride(bool available);
    ~TrayAvailabilityOverride();
    TrayAvailabilityOverride(const TrayAvailabilityOverride &) = delete;
    TrayAvailabilityOverride &operator=(const TrayAvailabilityOverride &) = delete;
};

void MinimizeWindow(Window &window);
void PopupMenu(Window &window, QStringView menu);
void DestroyWindow(Window &window);
