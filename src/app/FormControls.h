#pragma once
// Finding a form's controls by their object names, once, when a page is set up.

#include <QObject>
#include <QString>

// The control of this kind and name under root. A name the form does not define, or a control of
// another kind, is a programming error and aborts at start-up.
template <typename Control>
Control *FindControl(const QObject *root, const QString &name)
{
    auto *control = root->findChild<Control *>(name);
    if (!control)
        qFatal("The form has no control %s of the kind the page expects", qUtf8Printable(name));
    return control;
}
