#include "pickers/ContentPagePickers.h"

#include "runtime/Services.h"

using namespace Qt::StringLiterals;

QList<Binding> ContentPagePickerBindings()
{
    return {};
}
