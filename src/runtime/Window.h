#pragma once
// A loaded window and its controls, found by their form names. Handlers receive the window
// and reach its controls only through the services (runtime/Services.h).

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class Window;
using Handler = std::function<void(Window &)>;

// A handler bound to the clicked event of a button or radio button, the selection-changed event
// of a combo box, or a menu item chosen.
struct Binding {
    QString control;
    Handler handler;
};

class Window {
public:
    explicit Window(QWidget *root);
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;

    QWidget *root() const { return m_root; }

    // The control, menu or menu item with this form name; the window itself under its own name.
    // A name the form does not define is a programming error and aborts.
    QObject *find(QStringView name) const;

    template <typename T>
    T *control(QStringView name) const
    {
        T *typed = qobject_cast<T *>(find(name));
        if (!typed)
            qFatal("Control %s is not of the kind a handler expects", qUtf8Printable(name.toString()));
        return typed;
    }

    void bind(const Binding &binding);

    // The tray handler: receives the operation code of a pointer action on the tray icon.
    void setTrayHandler(std::function<void(int)> handler) { m_trayHandler = std::move(handler); }
    void deliverTrayCode(int code);

private:
    QPointer<QWidget> m_root;
    std::function<void(int)> m_trayHandler;
};
