#include "app/pages/Page.h"

#include "app/EditBoxes.h"
#include "app/FormWidgets.h"
#include "core/SnippetCatalogue.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

bool Page::generate()
{
    if (!m_generate)
        return false;
    m_generate->click();
    return true;
}

void Page::copyOutput()
{
    if (QWidget *box = output())
        requestCopy(*box, m_copyIcon, m_copyTitle);
}

void Page::copyMainOutput()
{
    if (m_output)
        requestCopy(*m_output, m_copyIcon, m_copyTitle);
}

bool Page::focusFirstInput(QStringView builder)
{
    for (const auto &[name, input] : std::as_const(m_builders)) {
        if (name == builder) {
            input->setFocus(Qt::ShortcutFocusReason);
            if (auto *box = qobject_cast<QLineEdit *>(input))
                box->selectAll();
            return true;
        }
    }
    return false;
}

void Page::setOutput(QWidget &box, MessageIcon copyIcon, const QString &copyTitle)
{
    m_output = &box;
    m_copyIcon = copyIcon;
    m_copyTitle = copyTitle;
    watchOutput(box);
}

void Page::watchOutput(QWidget &box)
{
    box.installEventFilter(this);
}

bool Page::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        m_lastOutput = qobject_cast<QWidget *>(watched);
    return QWidget::eventFilter(watched, event);
}

void Page::addBuilder(const QString &name, QWidget &firstInput)
{
    m_builders.append({name, &firstInput});
}

bool Page::pick(QStringView entryId, QStringView caption)
{
    for (QRadioButton *radio : picks()) {
        if (PickEntry(*radio) == entryId && radio->text() == caption) {
            radio->setFocus(Qt::MouseFocusReason);
            radio->click();
            return true;
        }
    }
    return false;
}

void Page::writeOutput(QWidget &box, const QString &text)
{
    m_lastOutput = &box;
    SetBoxText(box, text);
    // A multi-line box's colours have read its text with the checker already.
    if (const auto *edit = qobject_cast<const FormTextEdit *>(&box))
        emit outputChanged(edit->findings());
    else
        emit outputChanged(CheckTemplate(text));
}

void Page::requestCopy(const QWidget &box, MessageIcon icon, const QString &title)
{
    emit copyRequested(BoxText(box), Message{u"复制成功！"_s, icon, title});
}

void Page::connectPicks(const QWidget &container, QWidget &output)
{
    watchOutput(output);
    for (QRadioButton *radio : container.findChildren<QRadioButton *>()) {
        const QString entry = PickEntry(*radio);
        if (entry.isEmpty())
            continue;
        connect(radio, &QRadioButton::clicked, this, [this, &output, entry] {
            writeOutput(output, SnippetCatalogue::instance().text(entry));
        });
    }
}

QList<QRadioButton *> Page::picks() const
{
    QList<QRadioButton *> radios = findChildren<QRadioButton *>();
    radios.removeIf([](const QRadioButton *radio) { return PickEntry(*radio).isEmpty(); });
    return radios;
}

QString PickEntry(const QRadioButton &radio)
{
    return radio.property("snippet").toString();
}
