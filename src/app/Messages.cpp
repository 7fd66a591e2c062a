#include "app/Messages.h"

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
    MakeMessageBox(message, parent)->exec();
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
