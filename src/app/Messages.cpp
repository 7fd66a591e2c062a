/*
 * Builds and shows the modal boxes for a window's messages, reusing one box for all of them.
 * MakeMessageBox makes an application-modal, plain-text box with one OK button.
 * MessagePresenter::show runs both present() and confirmCopy(). When boxes are off, it only emits
 * presented; otherwise it fills the one box and runs it, showing "不再提示" only for copy
 * confirmations.
 */
#include "app/Messages.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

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
    // Every enumerator returns above, so only a value outside the enumeration reaches here.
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
    show(message, false);
}

bool MessagePresenter::confirmCopy(const Message &message)
{
    return show(message, true);
}

bool MessagePresenter::show(const Message &message, bool offerQuiet)
{
    // False, as if OK had been pressed without the tick, so callers keep confirming.
    if (!m_showsBoxes) {
        emit presented(message);
        return false;
    }
    if (!m_box) {
        // The window, as parent, owns the released box; the QPointer turns null if the box is ever
        // deleted.
        m_box = MakeMessageBox(message, m_window).release();
    } else {
        m_box->setIcon(BoxIcon(message.icon));
        m_box->setWindowTitle(message.title.isNull() ? kProgramName : message.title);
        m_box->setText(message.text);
    }
    // The box keeps its check box between copies, hidden for other messages, so that a tick
    // never carries over from one confirmation to the next.
    if (!m_box->checkBox())
        m_box->setCheckBox(new QCheckBox(u"不再提示"_s));
    m_box->checkBox()->setChecked(false);
    m_box->checkBox()->setVisible(offerQuiet);
    emit presented(message);
    m_box->exec();
    // m_box is checked again because exec() runs an event loop in which the box may be deleted.
    return offerQuiet && m_box && m_box->checkBox()->isChecked();
}
