#include "app/Messages.h"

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

MessagePresenter::MessagePresenter(QWidget *window)
    : QObject(window)
    , m_window(window)
{
}

void MessagePresenter::present(const Message &message)
{
    if (!m_showsBoxes) {
        emit presented(message);
        return;
    }
    if (!m_box) {
        m_box = MakeMessageBox(message, m_window).release();
    } else {
        m_box->setIcon(BoxIcon(message.icon));
        m_box->setWindowTitle(message.title.isNull() ? kProgramName : message.title);
        m_box->setText(message.text);
    }
    emit presented(message);
    m_box->exec();
}
