/*
 * Builds a QMainWindow from a WindowSpec and wraps it in a Window. It sets up the menu, then a tab
 * control with one page per PageSpec, then the window-level controls on the central widget. Each
 * page's controls go on a canvas that a follower keeps aligned with the tab control.
 * createControls makes each control from its spec and places it inside a group box named by the
 * spec. Such a group box must come earlier in the same list.
 */
#include "runtime/FormLoader.h"

#include "runtime/PictureBox.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Page-level controls are placed relative to the tab control, tab strip included. A page lies
// below the strip, so its controls sit on a canvas that covers the whole tab control and follows
// the page wherever the tab control's style puts it.
class PageCanvasFollower : public QObject {
public:
    // Parented to the page, so the follower is deleted together with it.
    PageCanvasFollower(QTabWidget *tabs, QWidget *page, QWidget *canvas)
        : QObject(page)
        , m_tabs(tabs)
        , m_page(page)
        , m_canvas(canvas)
    {
        page->installEventFilter(this);
        // The page stack is filtered as well, since it can move or resize while the page itself
        // keeps its geometry.
        page->parentWidget()->installEventFilter(this); // the tab control's page stack
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)
            m_canvas->setGeometry(QRect(-m_page->mapTo(m_tabs, QPoint(0, 0)), m_tabs->size()));
        // Returning false passes every event on to the page and the stack.
        return false;
    }

private:
    QTabWidget *m_tabs;
    QWidget *m_page;
    QWidget *m_canvas;
};

// A radio button that responds to a click anywhere in its rectangle, as the form's radio buttons
// do, not only on its dot and caption.
class FormRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    // Any point inside the widget counts as a hit, blank space beside the caption included.
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

QWidget *makeEditBox(const ControlSpec &spec, QWidget *parent)
{
    if (spec.multiLine) {
        auto *box = new QPlainTextEdit(parent);
        box->setVerticalScrollBarPolicy(spec.scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (spec.border == Border::Single)
            box->setFrameStyle(QFrame::Box | QFrame::Plain);
        QString lines = spec.text;
        // The box stores LF, so CR LF pairs become LF here. Content reads turn breaks back into CR
        // LF.
        box->setPlainText(lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        return box;
    }
    auto *box = new QLineEdit(parent);
    // The limit is only ever raised, to the initial text's length, so setText keeps all of it. A
    // 40,000-character text gets a limit of 40,000, while a short one keeps the default.
    box->setMaxLength(std::max(box->maxLength(), int(spec.text.size())));
    box->setText(spec.text);
    // Keeps the start of a long text in view instead of its end.
    box->setCursorPosition(0);
    if (spec.centred)
        box->setAlignment(Qt::AlignCenter);
    return box;
}

QWidget *makeControl(const ControlSpec &spec, QWidget *parent)
{
    switch (spec.kind) {
    case ControlKind::GroupBox:
        return new QGroupBox(spec.text, parent);
    case ControlKind::Label: {
        auto *label = new QLabel(spec.text, parent);
        // Plain text, so a caption that looks like markup is shown as written.
        label->setTextFormat(Qt::PlainText);
        if (spec.textColour.isValid()) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, spec.textColour);
            label->setPalette(palette);
        }
        return label;
    }
    case ControlKind::EditBox:
        return makeEditBox(spec, parent);
    case ControlKind::Button:
        return new QPushButton(spec.text, parent);
    case ControlKind::RadioButton: {
        auto *radio = new FormRadioButton(spec.text, parent);
        radio->setChecked(spec.checked);
        return radio;
    }
    case ControlKind::ComboBox: {
        auto *combo = new QComboBox(parent);
        combo->addItems(spec.items);
        return combo;
    }
    case ControlKind::PictureBox:
        return new PictureBox(spec.picture, parent);
    case ControlKind::HyperlinkBox:
        // A hyperlink box becomes an empty label; its spec text is not used.
        return new QLabel(parent);
    }
    Q_UNREACHABLE();
}

void createControls(const QList<ControlSpec> &controls, QWidget *container)
{
    QHash<QString, QWidget *> groups;
    for (const ControlSpec &spec : controls) {
        // QHash::value gives nullptr for a name not yet registered.
        QWidget *parent = spec.parent.isEmpty() ? container : groups.value(spec.parent);
        if (!parent)
            qFatal("Control %s names a parent that comes later or does not exist", qUtf8Printable(spec.name));
        QWidget *control = makeControl(spec, parent);
        control->setObjectName(spec.name);
        control->setGeometry(spec.geometry);
        control->setVisible(spec.visible);
        // Only group boxes are registered, and only within this call, so only they can be parents.
        // Page controls and window controls cannot name each other.
        if (spec.kind == ControlKind::GroupBox)
            groups.insert(spec.name, control);
    }
}

} // namespace

std::unique_ptr<Window> LoadWindow(const WindowSpec &spec)
{
    auto *root = new QMainWindow;
    root->setObjectName(spec.name);
    // Closing deletes the QMainWindow; the Window's QPointer then reads null.
    root->setAttribute(Qt::WA_DeleteOnClose);
    root->setWindowTitle(spec.caption);
    root->setWindowIcon(QIcon(spec.icon));

    auto *menu = root->menuBar()->addMenu(spec.menu.caption);
    menu->setObjectName(spec.menu.name);
    for (const QString &item : spec.menu.items)
        menu->addAction(item)->setObjectName(item);

    auto *client = new QWidget(root);
    root->setCentralWidget(client);
    auto *tabs = new QTabWidget(client);
    tabs->setObjectName(spec.tabName);
    tabs->setGeometry(spec.tabGeometry);
    for (const PageSpec &pageSpec : spec.pages) {
        // Created without a parent; addTab reparents it into the tab control's page stack.
        auto *page = new QWidget;
        auto *canvas = new QWidget(page);
        createControls(pageSpec.controls, canvas);
        tabs->addTab(page, pageSpec.caption);
        // Made after addTab, because the follower's constructor needs the page's parent widget,
        // the stack.
        new PageCanvasFollower(tabs, page, canvas);
    }
    // Window-level controls are created after the tab control, so as later siblings they are drawn
    // above it.
    createControls(spec.controls, client);

    root->move(spec.geometry.topLeft());
    // The window cannot be resized.
    root->setFixedSize(spec.geometry.size());
    return std::make_unique<Window>(root);
}
