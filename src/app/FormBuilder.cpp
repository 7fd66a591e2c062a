#include "app/FormBuilder.h"

#include "app/FormFit.h"
#include "app/FormWidgets.h"
#include "app/PictureBox.h"
#include "app/TemplateHighlighter.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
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
        follow();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)
            follow();
        return false;
    }

private:
    void follow() { m_canvas->setGeometry(QRect(-m_page->mapTo(m_tabs, QPoint(0, 0)), m_tabs->size())); }

    QTabWidget *m_tabs;
    QWidget *m_page;
    QWidget *m_canvas;
};

QWidget *makeEditBox(const ControlDefinition &definition, QWidget *parent)
{
    if (definition.multiLine) {
        auto *box = new FormTextEdit(parent);
        // Tab and Shift+Tab move the focus on, as in any form: a TAB typed into an output box would
        // trap keyboard users and change the copied text unseen.
        box->setTabChangesFocus(true);
        box->setVerticalScrollBarPolicy(definition.scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (definition.border == Border::Single)
            box->setFrameStyle(QFrame::Box | QFrame::Plain);
        // Every multi-line box holds template text: coloured, with what the checker finds
        // underlined. Attached while the box is empty, so that every text is coloured as it is set.
        new TemplateHighlighter(box);
        QString lines = definition.text;
        box->setPlainText(lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        return box;
    }
    auto *box = new FormLineEdit(parent);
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
        QLabel *label = definition.textColour.isValid() ? new AccentLabel(definition.text, definition.textColour, parent)
                                                        : new QLabel(definition.text, parent);
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    case ControlKind::EditBox:
        return makeEditBox(definition, parent);
    case ControlKind::Button:
        return new FormPushButton(definition.text, parent);
    case ControlKind::RadioButton: {
        auto *radio = new FormRadioButton(definition.text, definition.indicatorOnly, parent);
        radio->setChecked(definition.checked);
        return radio;
    }
    case ControlKind::ComboBox: {
        auto *combo = new QComboBox(parent);
        combo->addItems(definition.items);
        // The list that drops down shows every item whole, however narrow the box.
        int widest = 0;
        for (const QString &item : definition.items)
            widest = std::max(widest, combo->fontMetrics().horizontalAdvance(item));
        combo->view()->setMinimumWidth(widest + 2 * combo->view()->frameWidth()
                                       + combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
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

void createControls(const QList<ControlDefinition> &controls, QWidget *container, double scale)
{
    QList<QWidget *> created;
    QHash<QString, QWidget *> groups;
    for (const ControlDefinition &definition : controls) {
        QWidget *parent = definition.parent.isEmpty() ? container : groups.value(definition.parent);
        if (!parent)
            qFatal("Control %s names a parent that comes later or does not exist", qUtf8Printable(definition.name));
        QWidget *control = makeControl(definition, parent);
        control->setObjectName(definition.name);
        control->setGeometry(Scaled(definition.geometry, scale));
        if (definition.kind == ControlKind::GroupBox)
            groups.insert(definition.name, control);
        created.append(control);
    }
    labelInputs(created);
}

} // namespace

void BuildWindow(QMainWindow &window, const WindowDefinition &definition)
{
    window.setObjectName(definition.name);
    window.setWindowTitle(definition.caption);

    auto *menu = window.menuBar()->addMenu(definition.menu.caption);
    menu->setObjectName(definition.menu.name);
    for (const QString &item : definition.menu.items)
        menu->addAction(item)->setObjectName(item);

    // The form's pixels grow with the font.
    const double scale = FormScale(window.font());
    auto *client = new QWidget(&window);
    window.setCentralWidget(client);
    auto *tabs = new QTabWidget(client);
    tabs->setObjectName(definition.tabName);
    tabs->setGeometry(Scaled(definition.tabGeometry, scale));
    for (const PageDefinition &page : definition.pages)
        tabs->addTab(new QWidget, page.caption);

    // Window-level controls stand in front of the tab control: they grow with their text where
    // they stand.
    createControls(definition.controls, client, scale);
    for (const ControlDefinition &control : definition.controls) {
        auto *widget = client->findChild<QWidget *>(control.name);
        widget->resize(widget->size() + TextShortfall(*widget));
    }

    // The status bar below the form confirms quiet copies; the window grows by its height.
    window.statusBar()->setSizeGripEnabled(false);
    window.move(definition.geometry.topLeft());
    window.setFixedSize(Scaled(definition.geometry, scale).size() + QSize(0, window.statusBar()->sizeHint().height()));
}

void BuildPage(QMainWindow &window, const WindowDefinition &definition, int index)
{
    auto *tabs = window.findChild<QTabWidget *>(definition.tabName);
    QWidget *page = tabs->widget(index);
    auto *canvas = new QWidget(page);
    canvas->resize(tabs->size());
    createControls(definition.pages[index].controls, canvas, FormScale(window.font()));
    FitToText(*canvas);
    new PageCanvasFollower(tabs, page, canvas);
    canvas->show();

    // A page whose text needs more room than the form's grows the tab control, and the window
    // with it.
    const QSize growth = canvas->size().expandedTo(tabs->size()) - tabs->size();
    if (!growth.isNull()) {
        tabs->resize(tabs->size() + growth);
        window.setFixedSize(window.size() + growth);
    }
}
