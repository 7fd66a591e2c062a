#include "app/FormBuilder.h"

#include "app/PictureBox.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>

namespace {

// Page-level controls are placed relative to the tab control, tab strip included. A page lies
// below the strip, so its controls sit on a canvas that covers the whole tab control and follows
// the page wherever the tab control's style puts it.
class PageCanvasFollower : public QObject {
public:
    PageCanvasFollower(QTabWidget *tabs, QWidget *page, QWidget *canvas)
        : QObject(page)
        , m_tabs(tabs)
        , m_page(page)
        , m_canvas(canvas)
    {
        page->installEventFilter(this);
        page->parentWidget()->installEventFilter(this); // the tab control's page stack
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)
            m_canvas->setGeometry(QRect(-m_page->mapTo(m_tabs, QPoint(0, 0)), m_tabs->size()));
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
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

// A push button that Return and keypad Enter press as well as Space, as in any form window.
class FormPushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool returnKey = event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier;
        const bool enterKey = event->key() == Qt::Key_Enter && (event->modifiers() & ~Qt::KeypadModifier) == 0;
        if (returnKey || enterKey)
            animateClick();
        else
            QPushButton::keyPressEvent(event);
    }
};

QWidget *makeEditBox(const ControlDefinition &definition, QWidget *parent)
{
    if (definition.multiLine) {
        auto *box = new QPlainTextEdit(parent);
        // Tab and Shift+Tab move the focus on, as in any form: a TAB typed into an output box would
        // trap keyboard users and change the copied text unseen.
        box->setTabChangesFocus(true);
        box->setVerticalScrollBarPolicy(definition.scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (definition.border == Border::Single)
            box->setFrameStyle(QFrame::Box | QFrame::Plain);
        QString lines = definition.text;
        box->setPlainText(lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        return box;
    }
    auto *box = new QLineEdit(parent);
    box->setMaxLength(std::max(box->maxLength(), int(definition.text.size())));
    box->setText(definition.text);
    box->setCursorPosition(0);
    if (definition.centred)
        box->setAlignment(Qt::AlignCenter);
    return box;
}

QWidget *makeControl(const ControlDefinition &definition, QWidget *parent)
{
    switch (definition.kind) {
    case ControlKind::GroupBox:
        return new QGroupBox(definition.text, parent);
    case ControlKind::Label: {
        auto *label = new QLabel(definition.text, parent);
        label->setTextFormat(Qt::PlainText);
        if (definition.textColour.isValid()) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, definition.textColour);
            label->setPalette(palette);
        }
        return label;
    }
    case ControlKind::EditBox:
        return makeEditBox(definition, parent);
    case ControlKind::Button:
        return new FormPushButton(definition.text, parent);
    case ControlKind::RadioButton: {
        auto *radio = new FormRadioButton(definition.text, parent);
        radio->setChecked(definition.checked);
        return radio;
    }
    case ControlKind::ComboBox: {
        auto *combo = new QComboBox(parent);
        combo->addItems(definition.items);
        return combo;
    }
    case ControlKind::PictureBox:
        return new PictureBox(definition.picture, parent);
    }
    Q_UNREACHABLE();
}

// Each input box and combo box is named by the label that stands to its left on the same row:
// the label becomes its buddy and gives its accessible name. A box with no label is named by its
// group's title.
void labelInputs(const QList<QWidget *> &controls)
{
    for (QWidget *input : controls) {
        if (!qobject_cast<QLineEdit *>(input) && !qobject_cast<QComboBox *>(input))
            continue;
        QLabel *nearest = nullptr;
        int nearestGap = 0;
        for (QWidget *control : controls) {
            auto *label = qobject_cast<QLabel *>(control);
            if (!label || label->parentWidget() != input->parentWidget())
                continue;
            const QRect labelBox = label->geometry();
            const QRect inputBox = input->geometry();
            const int overlap = std::min(labelBox.bottom(), inputBox.bottom()) - std::max(labelBox.top(), inputBox.top());
            const int gap = inputBox.left() - labelBox.right();
            if (overlap < inputBox.height() / 2 || gap < -4 || (nearest && gap >= nearestGap))
                continue;
            nearest = label;
            nearestGap = gap;
        }
        if (nearest) {
            nearest->setBuddy(input);
            input->setAccessibleName(nearest->text().remove(u'：').trimmed());
        } else if (auto *group = qobject_cast<QGroupBox *>(input->parentWidget())) {
            input->setAccessibleName(group->title());
        }
    }
}

void createControls(const QList<ControlDefinition> &controls, QWidget *container)
{
    QList<QWidget *> created;
    QHash<QString, QWidget *> groups;
    for (const ControlDefinition &definition : controls) {
        QWidget *parent = definition.parent.isEmpty() ? container : groups.value(definition.parent);
        if (!parent)
            qFatal("Control %s names a parent that comes later or does not exist", qUtf8Printable(definition.name));
        QWidget *control = makeControl(definition, parent);
        control->setObjectName(definition.name);
        control->setGeometry(definition.geometry);
        if (definition.kind == ControlKind::GroupBox)
            groups.insert(definition.name, control);
        created.append(control);
    }
    labelInputs(created);
}

} // namespace

void BuildForm(QMainWindow &window, const WindowDefinition &definition)
{
    window.setObjectName(definition.name);
    window.setWindowTitle(definition.caption);
    window.setWindowIcon(QIcon(definition.icon));

    auto *menu = window.menuBar()->addMenu(definition.menu.caption);
    menu->setObjectName(definition.menu.name);
    for (const QString &item : definition.menu.items)
        menu->addAction(item)->setObjectName(item);

    auto *client = new QWidget(&window);
    window.setCentralWidget(client);
    auto *tabs = new QTabWidget(client);
    tabs->setObjectName(definition.tabName);
    tabs->setGeometry(definition.tabGeometry);
    for (const PageDefinition &pageDefinition : definition.pages) {
        auto *page = new QWidget;
        auto *canvas = new QWidget(page);
        createControls(pageDefinition.controls, canvas);
        tabs->addTab(page, pageDefinition.caption);
        new PageCanvasFollower(tabs, page, canvas);
    }
    createControls(definition.controls, client);

    // The status bar below the form confirms quiet copies; the window grows by its height.
    window.statusBar()->setSizeGripEnabled(false);
    window.move(definition.geometry.topLeft());
    window.setFixedSize(definition.geometry.size() + QSize(0, window.statusBar()->sizeHint().height()));
}
