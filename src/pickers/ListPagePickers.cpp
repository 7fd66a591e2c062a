#include "pickers/ListPagePickers.h"

#include "runtime/Services.h"

using namespace Qt::StringLiterals;

QList<Binding> ListPagePickerBindings()
{
    return {};
}
