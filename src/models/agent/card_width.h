#pragma once

#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace models {

// The width of one of `count` item cards laid out in `width`: for two or more items the larger
// of (width − inset) / (count − 1) and `minimum`, else `fewItems` as it is. Never clamped: a
// negative or not-a-number result is the caller's to clamp.
inline double cardWidth(double width, qsizetype count, double inset, double minimum,
                        double fewItems) {
    if (count < 2) return fewItems;
    const double quotient = (width - inset) / double(count - 1);
    return std::isnan(quotient) ? quotient : std::max(quotient, minimum);
}

}  // namespace models
