#pragma once
// Combo boxes whose items carry the values they stand for: the items come from the .ui file, their
// values from the builder's description in the core. The pages compose by item position through
// the core; the values and the asserts keep the form's items and the descriptions' in step.

#include "core/BuilderDescriptions.h"

#include <QComboBox>
#include <QVariant>

// Gives each item of the combo box its value, item by item; the captions are the description's.
template <typename Value>
void SetItemValues(QComboBox &combo, const QList<ChoiceItem<Value>> &items)
{
    Q_ASSERT(combo.count() == items.size());
    for (qsizetype index = 0; index < items.size(); ++index) {
        Q_ASSERT(combo.itemText(int(index)) == items[index].caption);
        combo.setItemData(int(index), QVariant::fromValue(items[index].value));
    }
}
