#pragma once
// Message boxes: a composer's messages and the copy confirmations, shown modally with one OK
// button, parented to the main window. A copy confirmation offers to stop them: "不再提示".

#include "core/Message.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <memory>

inline const QString kProgramName = QStringLiteral("Vellumark");

// The box for a message: its icon, its title (a null title gives the program's name) and its
// text as plain text, with an OK button.
std::unique_ptr<QMessageBox> MakeMessageBox(const Message &message, QWidget *parent);

QMessageBox::Icon BoxIcon(MessageIcon icon);

// Shows the window's messages, one at a time, each returning when the user has closed its box.
// One box serves every message: every new box would leave memory of its own behind (its standard
// button's icon).
class MessagePresenter : public QObject {
    Q_OBJECT
public:
    explicit MessagePresenter(QWidget *window);

    void present(const Message &message);
    // Shows a copy confirmation, with the check box "不再提示"; true when the user ticked it and
    // wants no more confirmations.
    bool confirmCopy(const Message &message);

    // Without boxes, a message is only announced (presented) and present() returns at once, as
    // if the user had pressed OK: for tests and benchmarks.
    void setShowsBoxes(bool showsBoxes) { m_showsBoxes = showsBoxes; }

signals:
    // The message is up: its box is on the screen, or would be.
    void presented(const Message &message);

private:
    // Shows the message in the box, with the check box "不再提示" or without; true when it was
    // there and ticked.
    bool show(const Message &message, bool offerQuiet);

    QWidget *m_window;
    QPointer<QMessageBox> m_box;
    bool m_showsBoxes = true;
};
