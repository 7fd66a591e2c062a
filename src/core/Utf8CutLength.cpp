/*
 * Turns a count of Chinese characters into a UTF-8 cut length: n gives 3n-3, one gives -1.
 */
#include "core/Utf8CutLength.h"

#include <cmath>

double Utf8CutLength(double characters)
{
    const double whole = std::trunc(characters);
    if (!(whole >= 1))
        return 0;
    if (whole == 1)
        return -1;
    const double length = 3 * whole - 3;
    return std::isfinite(length) ? length : 0;
}
