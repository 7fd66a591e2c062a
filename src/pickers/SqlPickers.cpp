#include "pickers/SqlPickers.h"

#include "runtime/Services.h"

using namespace Qt::StringLiterals;

QList<Binding> SqlPickerBindings()
{
    return {};
}
