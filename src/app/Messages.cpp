#include "app/Messages.h"

#include <QPointer>

namespace {

MessageRecorder *activeRecorder = nullptr;

} // namespace

QMessageBox::Icon BoxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    }
    Q_UNREACHABLE();
}

std::unique_ptr<QMessageBox> MakeMessageBox(const Message &message, QWidget *parent)
{
    auto box = std::make_unique<QMessageBox>(BoxIcon(message.icon), message.title.isNull() ? kProgramName : message.title,
                                             message.text, QMessageBox::Ok, parent);
    box->setWindowModality(Qt::ApplicationModal);
    box->setTextFormat(Qt::PlainText);
    return box;
}

void ShowMessage(const Message &message, QWidget *parent)
{
    if (activeRecorder) {
        activeRecorder->messages.append(message);
        if (activeRecorder->onMessage)
            activeRecorder->onMessage(message);
        return;
    }
    if (!parent) {
        MakeMessageBox(message, nullptr)->exec();
        return;
    }
    // One box for all messages to a window, made on the first and deleted with the window: every
    // new box would leave behind memory of its own (its standard button's icon).
    static QPointer<QMessageBox> box;
    if (!box || box->parentWidget() != parent) {
        delete box;
        box = MakeMessageBox(message, parent).release();
    } else {
        box->setIcon(BoxIcon(message.icon));
        box->setWindowTitle(message.title.isNull() ? kProgramName : message.title);
        box->setText(message.text);
    }
    box->exec();
}

MessageRecorder::MessageRecorder()
{
    Q_ASSERT(!activeRecorder);
    activeRecorder = this;
}

MessageRecorder::~MessageRecorder()
{
    activeRecorder = nullptr;
}
