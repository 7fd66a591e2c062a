#include "forms/Pages.h"

using namespace Qt::StringLiterals;

QList<ControlSpec> ArclistControls()
{
    return {};
}
