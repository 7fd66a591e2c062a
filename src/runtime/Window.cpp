/*
 * Wraps a root widget and resolves form names to objects; a name that fails to resolve is fatal.
 * bind connects a handler to the one event the target's type offers. deliverTrayCode forwards tray
 * codes to the optional tray handler.
 */
#include "runtime/Window.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>

Window::Window(QWidget *root)
    : m_root(root)
{
}

QObject *Window::find(QStringView name) const
{
    // The root is checked first because findChild searches only its descendants.
    if (m_root && m_root->objectName() == name)
        return m_root;
    // The search is recursive and takes the first match. After the window is deleted, m_root is
    // null, so every lookup aborts.
    QObject *found = m_root ? m_root->findChild<QObject *>(name.toString()) : nullptr;
    if (!found)
        qFatal("The form defines no control named %s", qUtf8Printable(name.toString()));
    return found;
}

void Window::bind(const Binding &binding)
{
    QObject *target = find(binding.control);
    // The handler is copied, so the Binding can go once bind returns.
    const Handler handler = binding.handler;
    if (auto *button = qobject_cast<QAbstractButton *>(target)) {
        // The sender is the connection's context, so the connection ends when the control is
        // deleted. The Window, captured as this, must outlive it.
        QObject::connect(button, &QAbstractButton::clicked, button, [this, handler] { handler(*this); });
    } else if (auto *action = qobject_cast<QAction *>(target)) {
        QObject::connect(action, &QAction::triggered, action, [this, handler] { handler(*this); });
    } else if (auto *combo = qobject_cast<QComboBox *>(target)) {
        // This also fires when a handler sets the index through WriteProperty, not only on user
        // choice.
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this, handler] { handler(*this); });
    } else {
        qFatal("Control %s has no event to bind", qUtf8Printable(binding.control));
    }
}

void Window::deliverTrayCode(int code)
{
    // With no handler set, codes are dropped.
    if (m_trayHandler)
        m_trayHandler(code);
}
