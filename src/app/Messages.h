#pragma once
// Message boxes: a composer's messages and the copy confirmations, shown modally with one OK
// button. Tests record them instead.

#include "core/Message.h"

#include <QList>
#include <QMessageBox>

#include <functional>
#include <memory>

class QWidget;

inline const QString kProgramName = QStringLiteral("Vellumark");

// Shows the box and returns when it is closed. A null title gives the program's name.
void ShowMessage(const Message &message, QWidget *parent);

// The real box behind ShowMessage, made separately so that tests can inspect it.
std::unique_ptr<QMessageBox> MakeMessageBox(const Message &message, QWidget *parent);

QMessageBox::Icon BoxIcon(MessageIcon icon);

// While a recorder exists, ShowMessage records each message, runs onMessage (where the box
// would be on the screen) and returns at once, as if the user had pressed OK.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    QList<Message> messages;
    std::function<void(const Message &)> onMessage;
};
