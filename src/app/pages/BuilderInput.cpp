/*
 * Binds one described input of a builder to one control: a single-line box, a box of several
 * lines, a combo box, a check box or a list of radio buttons. Each public constructor goes through
 * the private one for the key and the description, then sets the one control member it was given.
 * Reading, setting and clearing test those members in a fixed order, so the member that is set
 * decides the path taken. A choice's value is always an item caption from the description, mapped
 * to and from the control's state by item number.
 */
#include "app/pages/BuilderInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QValidator>

#include <algorithm>

using namespace Qt::StringLiterals;

BuilderInput::BuilderInput(const QString &builder, const InputDescription &description)
    : m_builder(builder)
    , m_key(builder + u'/' + description.option)
    , m_description(description)
{
}

BuilderInput::BuilderInput(const QString &builder, const InputDescription &description, QLineEdit &box)
    : BuilderInput(builder, description)
{
    Q_ASSERT(!TakesAnItem(description.kind));
    m_box = &box;
}

BuilderInput::BuilderInput(const QString &builder, const InputDescription &description, QPlainTextEdit &lines)
    : BuilderInput(builder, description)
{
    Q_ASSERT(!TakesAnItem(description.kind));
    m_lines = &lines;
}

BuilderInput::BuilderInput(const QString &builder, const InputDescription &description, QComboBox &combo)
    : BuilderInput(builder, description)
{
    // The items are the description's: the form holds none of its own.
    Q_ASSERT(description.kind == InputKind::Choice && combo.count() == 0);
    // The combo box's index then equals the item number, which value() and choose() both rely on.
    combo.addItems(description.items);
    combo.setCurrentIndex(description.initialItem);
    m_combo = &combo;
}

BuilderInput::BuilderInput(const QString &builder, const InputDescription &description, QCheckBox &check)
    : BuilderInput(builder, description)
{
    Q_ASSERT(description.kind == InputKind::CheckBox);
    m_check = &check;
}

BuilderInput::BuilderInput(const QString &builder, const InputDescription &description,
                           const QList<QRadioButton *> &radios)
    : BuilderInput(builder, description)
{
    // The description has one more item than there are buttons, because item 0 stands for no
    // button checked.
    Q_ASSERT(description.kind == InputKind::Choice && radios.size() + 1 == description.items.size());
    m_radios = radios;
}

bool BuilderInput::holds(const QWidget &control) const
{
    return m_box == &control || m_lines == &control || m_combo == &control || m_check == &control
        || std::find(m_radios.cbegin(), m_radios.cend(), &control) != m_radios.cend();
}

const QWidget *BuilderInput::control() const
{
    return m_box ? static_cast<const QWidget *>(m_box)
        : m_lines ? static_cast<const QWidget *>(m_lines)
        : m_combo ? static_cast<const QWidget *>(m_combo)
        : m_check ? static_cast<const QWidget *>(m_check)
                  : static_cast<const QWidget *>(m_radios.value(0));
}

QString BuilderInput::value() const
{
    if (m_box)
        return m_box->text();
    if (m_lines)
        return m_lines->toPlainText();
    // Unchecked gives item 0 and checked gives item 1; QList::value returns an empty string when
    // the description has fewer items.
    if (m_check)
        return m_description.items.value(m_check->isChecked() ? 1 : 0);
    if (m_combo)
        return m_description.items.value(m_combo->currentIndex());
    // The button at index r stands for item r + 1, so the second button (r = 1) gives items[2].
    for (qsizetype radio = 0; radio < m_radios.size(); ++radio) {
        if (m_radios[radio]->isChecked())
            return m_description.items.value(radio + 1);
    }
    return m_description.items.value(0);
}

QString BuilderInput::initialValue() const
{
    // A box starts from the description's text, and any choice starts from the caption of its
    // initial item.
    return m_box || m_lines ? m_description.initialText : m_description.items.value(m_description.initialItem);
}

void BuilderInput::setValue(const QString &value)
{
    if (m_lines) {
        m_lines->setPlainText(value);
        return;
    }
    if (!m_box) {
        // A caption that is not among the items gives -1, and the control keeps its current state.
        const qsizetype item = m_description.items.indexOf(value);
        if (item >= 0)
            choose(item);
        return;
    }
    // Emptied first, so that the box's check sees the whole value as what was inserted.
    m_box->clear();
    // The cursor position is set at the end, as after a paste. If the validator rejects the text,
    // the box is left empty by the clear above.
    QString text = value.left(m_box->maxLength());
    int position = int(text.size());
    if (const QValidator *validator = m_box->validator();
        validator && validator->validate(text, position) == QValidator::Invalid)
        return;
    m_box->setText(text);
}

void BuilderInput::clear()
{
    if (m_box)
        m_box->clear();
    else if (m_lines)
        m_lines->clear();
    else
        choose(0);
}

void BuilderInput::choose(qsizetype item)
{
    if (m_check) {
        m_check->setChecked(item == 1);
        return;
    }
    if (m_combo) {
        m_combo->setCurrentIndex(int(item));
        return;
    }
    // Item n checks button n - 1; the buttons' auto-exclusivity unchecks the others.
    if (item > 0) {
        m_radios[item - 1]->setChecked(true);
        return;
    }
    // None checked: a button of an exclusive set cannot be unchecked while the set is exclusive.
    for (QRadioButton *radio : std::as_const(m_radios)) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        // Exclusivity is restored so that a later click still leaves only one button checked.
        radio->setAutoExclusive(true);
    }
}
