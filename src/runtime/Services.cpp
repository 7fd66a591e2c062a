/*
 * Implements the handler services. Property reads and writes find a control by its form name, then
 * act according to its widget type, and abort on a type they do not expect. ShowMessage either
 * shows a real box or feeds the one active MessageRecorder. IsTrayAvailable answers from
 * TrayAvailabilityOverride while one exists. Both are file-wide state set and cleared by those
 * RAII objects. The remaining functions cover the clipboard, the tray icon and the window itself.
 */
#include "runtime/Services.h"

#include "runtime/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSystemTrayIcon>

#include <optional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A multi-line box keeps LF internally; the program's texts have CR LF.
QString multiLineContent(const QPlainTextEdit &box)
{
    // The raw text keeps U+2029 between blocks and U+2028 for Shift+Return breaks, and both become
    // CR LF. "ab", U+2028, "cd" reads as "ab\r\ncd".
    QString text = box.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, kCrLf);
    text.replace(QChar::LineSeparator, kCrLf);
    return text;
}

// At most one recorder exists at a time.
MessageRecorder *activeRecorder = nullptr;
std::optional<bool> trayAvailabilityOverride;

int trayCode(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::DoubleClick:
        return 1;
    case QSystemTrayIcon::MiddleClick:
        return 2;
    case QSystemTrayIcon::Context:
        return 3;
    case QSystemTrayIcon::Unknown:
        break;
    }
    // Unknown gives code 0.
    return 0;
}

} // namespace

QString ReadProperty(const Window &window, QStringView control, TextSlot slot)
{
    QObject *target = window.find(control);
    // For Content, a multi-line box is tried first; anything other than a QLineEdit then aborts.
    if (slot == TextSlot::Content) {
        if (auto *box = qobject_cast<QPlainTextEdit *>(target))
            return multiLineContent(*box);
        return window.control<QLineEdit>(control)->text();
    }
    // For Caption the order is label, then any button, then group box; any other kind aborts.
    if (auto *label = qobject_cast<QLabel *>(target))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(target))
        return button->text();
    return window.control<QGroupBox>(control)->title();
}

bool ReadProperty(const Window &window, QStringView control, FlagSlot slot)
{
    if (slot == FlagSlot::Checked)
        return window.control<QRadioButton>(control)->isChecked();
    // isVisible is false whenever an ancestor is hidden, even if the control itself was shown.
    return window.control<QWidget>(control)->isVisible();
}

std::int32_t ReadProperty(const Window &window, QStringView control, IndexSlot)
{
    return window.control<QComboBox>(control)->currentIndex();
}

void WriteProperty(Window &window, QStringView control, TextSlot slot, const QString &text)
{
    QObject *target = window.find(control);
    if (slot == TextSlot::Content) {
        if (auto *box = qobject_cast<QPlainTextEdit *>(target)) {
            QString lines = text;
            // Only CR LF pairs are converted. A lone LF written here still reads back as CR LF, so
            // only CR LF texts read back unchanged.
            box->setPlainText(lines.replace(kCrLf, QStringLiteral("\n")));
        } else {
            window.control<QLineEdit>(control)->setText(text);
        }
    } else if (auto *label = qobject_cast<QLabel *>(target)) {
        label->setText(text);
    } else if (auto *button = qobject_cast<QAbstractButton *>(target)) {
        button->setText(text);
    } else {
        window.control<QGroupBox>(control)->setTitle(text);
    }
}

void WriteProperty(Window &window, QStringView control, FlagSlot slot, bool value)
{
    if (slot == FlagSlot::Checked) {
        window.control<QRadioButton>(control)->setChecked(value);
        return;
    }
    auto *widget = window.control<QWidget>(control);
    // Showing a window also restores it from minimized and brings it to the front. Hiding
    // anything, and showing a plain control, only sets visibility.
    if (value && widget->isWindow()) {
        widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
        widget->show();
        widget->raise();
        widget->activateWindow();
    } else {
        widget->setVisible(value);
    }
}

void WriteProperty(Window &window, QStringView control, IndexSlot, std::int32_t index)
{
    window.control<QComboBox>(control)->setCurrentIndex(index);
}

void ShowMessage(const QString &text, int style, const QString &title)
{
    if (activeRecorder) {
        const ShownMessage message{text, style, title};
        activeRecorder->messages.append(message);
        if (activeRecorder->onMessage)
            activeRecorder->onMessage(message);
        return;
    }
    // The box gets the active window as parent and is destroyed when this function returns.
    const auto box = MakeMessageBox(text, style, title, QApplication::activeWindow());
    box->exec();
}

MessageRecorder::MessageRecorder()
{
    // A second recorder trips this assert in debug builds.
    Q_ASSERT(!activeRecorder);
    activeRecorder = this;
}

MessageRecorder::~MessageRecorder()
{
    activeRecorder = nullptr;
}

void SetClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

void SetTrayIcon(Window &window, const QString &iconPath, const QString &tip)
{
    // Parented to the root, so the icon is deleted with the window.
    auto *tray = new QSystemTrayIcon(QIcon(iconPath), window.root());
    tray->setToolTip(tip);
    QObject::connect(tray, &QSystemTrayIcon::activated, tray,
                     [&window](QSystemTrayIcon::ActivationReason reason) { window.deliverTrayCode(trayCode(reason)); });
    tray->show();
}

bool IsTrayAvailable()
{
    // While an override exists, the system is not queried.
    return trayAvailabilityOverride.value_or(QSystemTrayIcon::isSystemTrayAvailable());
}

TrayAvailabilityOverride::TrayAvailabilityOverride(bool available)
{
    trayAvailabilityOverride = available;
}

TrayAvailabilityOverride::~TrayAvailabilityOverride()
{
    trayAvailabilityOverride.reset();
}

void MinimizeWindow(Window &window)
{
    window.root()->showMinimized();
}

void PopupMenu(Window &window, QStringView menu)
{
    window.control<QMenu>(menu)->popup(QCursor::pos());
}

void DestroyWindow(Window &window)
{
    window.root()->close(); // the window is deleted on close, which ends the message loop
}
