#include "app/FormWidgets.h"

#include <QKeyEvent>

FormRadioButton::FormRadioButton(const QString &caption, bool indicatorOnly, QWidget *parent)
    : QRadioButton(caption, parent)
    , m_indicatorOnly(indicatorOnly)
{
}

bool FormRadioButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void FormPushButton::keyPressEvent(QKeyEvent *event)
{
    const bool returnKey = event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier;
    const bool enterKey = event->key() == Qt::Key_Enter && (event->modifiers() & ~Qt::KeypadModifier) == 0;
    if (returnKey || enterKey)
        animateClick();
    else
        QPushButton::keyPressEvent(event);
}
