/*
 * Splits the value into floor and fraction, picks a neighbour and clamps before the cast to int.
 */
#include "economy/rounding.h"

#include <cmath>
#include <limits>

namespace cv {

int RoundHalfToEven(float value) {
    if (std::isnan(value)) return 0;
    const double x = value;
    const double floor = std::floor(x);
    const double fraction = x - floor;
    double rounded = floor;
    // For -2.5 the floor is -3, which is odd, so the result is -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) rounded = floor + 1.0;
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

}  // namespace cv
