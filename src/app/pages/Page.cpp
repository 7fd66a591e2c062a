#include "app/pages/Page.h"

#include "app/EditBoxes.h"
#include "app/FormWidgets.h"
#include "core/SnippetCatalogue.h"

#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

bool Page::generate()
{
    return false;
}

QWidget *Page::output() const
{
    return nullptr;
}

void Page::copyOutput()
{
}

bool Page::focusFirstInput(QStringView)
{
    return false;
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
    for (QRadioButton *radio : container.findChildren<QRadioButton *>()) {
        const QString entry = PickEntry(*radio);
        if (entry.isEmpty())
            continue;
        connect(radio, &QRadioButton::clicked, this, [this, &output, entry] {
            writeOutput(output, SnippetCatalogue::instance().text(entry));
        });
    }
}

void Page::focusInput(QWidget &input)
{
    input.setFocus(Qt::ShortcutFocusReason);
    if (auto *box = qobject_cast<QLineEdit *>(&input))
        box->selectAll();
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
