#include "forms/Pages.h"

using namespace Qt::StringLiterals;

QList<ControlSpec> ListPageControls()
{
    return {};
}
