#include "village/widgets/number_formatter.h"

#include <cmath>
#include <cstdint>

#include "common/format.h"

namespace cv {

std::string NumberFormatter::ToValue(float value) {
    // A broken amount (NaN) reads as nothing rather than as text the player cannot parse.
    if (std::isnan(value)) return "0";
    const double v = static_cast<double>(value);
    if (v < 1000.0) {
        const double whole = std::floor(v);
        // Beyond 64-bit range (a huge debt) the fixed form still prints every digit.
        if (whole < -9.0e18) return FormatNumber(whole, "F0");
        return std::to_string(static_cast<std::int64_t>(whole));
    }
    if (v < 1.0e6) return Format("{0:F2}K", v / 1.0e3);
    if (v < 1.0e9) return Format("{0:F2}M", v / 1.0e6);
    return Format("{0:F2}B", v / 1.0e9);
}

}  // namespace cv
