#include "app/pages/BuilderInput.h"

#include "app/pages/Page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QValidator>

#include <algorithm>

using namespace Qt::StringLiterals;

BuilderInput::BuilderInput(const QString &builder, const InputDescription &description)
    : m_key(builder + u'/' + description.option)
    , m_description(description)
{
}

QList<BuilderInput> BuilderInput::find(const QString &builder, const QWidget &group)
{
    QList<BuilderInput> inputs;
    for (const BuilderDescription &described : WindowBuilderDescriptions()) {
        if (described.name != builder)
            continue;
        for (const InputDescription &description : described.inputs) {
            BuilderInput input(builder, description);
            const QString name = QString(description.caption).remove(u'：').trimmed();
            for (QWidget *control : group.findChildren<QWidget *>()) {
                if (control->accessibleName() != name)
                    continue;
                if (auto *box = qobject_cast<QLineEdit *>(control); box && !box->isReadOnly())
                    input.m_box = box;
                else if (auto *lines = qobject_cast<QPlainTextEdit *>(control))
                    input.m_lines = lines;
                else if (auto *combo = qobject_cast<QComboBox *>(control))
                    input.m_combo = combo;
                else if (auto *check = qobject_cast<QCheckBox *>(control))
                    input.m_check = check;
            }
            if (!input.m_box && !input.m_lines && !input.m_combo && !input.m_check
                && description.kind == InputKind::Choice) {
                // A choice made with radio buttons (the arclist's styles): item 0 stands for none
                // checked, each other item for the button whose accessible name ends in its caption.
                const QList<QRadioButton *> radios = group.findChildren<QRadioButton *>();
                for (qsizetype item = 1; item < description.items.size(); ++item) {
                    const auto named = std::find_if(radios.cbegin(), radios.cend(), [&](const QRadioButton *radio) {
                        return PickEntry(*radio).isEmpty() && radio->accessibleName().endsWith(description.items[item]);
                    });
                    if (named == radios.cend()) {
                        input.m_radios.clear();
                        break;
                    }
                    input.m_radios.append(*named);
                }
            }
            if (input.m_box || input.m_lines || input.m_combo || input.m_check || !input.m_radios.isEmpty())
                inputs.append(input);
        }
    }
    return inputs;
}

bool BuilderInput::holds(const QWidget &control) const
{
    return m_box == &control || m_lines == &control || m_combo == &control || m_check == &control;
}

bool BuilderInput::lies(const QWidget &within) const
{
    const QWidget *control = m_box ? static_cast<const QWidget *>(m_box)
        : m_lines                 ? static_cast<const QWidget *>(m_lines)
        : m_combo                 ? static_cast<const QWidget *>(m_combo)
        : m_check                 ? static_cast<const QWidget *>(m_check)
                                  : static_cast<const QWidget *>(m_radios.value(0));
    return control && within.isAncestorOf(control);
}

QString BuilderInput::value() const
{
    if (m_box)
        return m_box->text();
    if (m_lines)
        return m_lines->toPlainText();
    if (m_check)
        return m_description.items.value(m_check->isChecked() ? 1 : 0);
    if (m_combo)
        return m_description.items.value(m_combo->currentIndex());
    for (qsizetype radio = 0; radio < m_radios.size(); ++radio) {
        if (m_radios[radio]->isChecked())
            return m_description.items.value(radio + 1);
    }
    return m_description.items.value(0);
}

QString BuilderInput::initialValue() const
{
    return m_box || m_lines ? m_description.initialText : m_description.items.value(m_description.initialItem);
}

void BuilderInput::setValue(const QString &value)
{
    if (m_lines) {
        m_lines->setPlainText(value);
        return;
    }
    if (!m_box) {
        const qsizetype item = m_description.items.indexOf(value);
        if (item >= 0)
            choose(item);
        return;
    }
    // Emptied first, so that the box's check sees the whole value as what was inserted.
    m_box->clear();
    QString text = value.left(m_box->maxLength());
    int position = int(text.size());
    if (const QValidator *validator = m_box->validator();
        validator && validator->validate(text, position) == QValidator::Invalid)
        return;
    m_box->setText(text);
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
    if (item > 0) {
        m_radios[item - 1]->setChecked(true);
        return;
    }
    // None checked: a button of an exclusive set cannot be unchecked while the set is exclusive.
    for (QRadioButton *radio : std::as_const(m_radios)) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
}
