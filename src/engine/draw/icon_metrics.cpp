/*
 * Answers aspect ratio queries through one replaceable callback, treating an icon as square when
 * there is no callback or no usable answer.
 */
#include "engine/draw/icon_metrics.h"

#include <cmath>

namespace cv {
namespace {
IconMetrics::Provider& CurrentProvider() {
    static IconMetrics::Provider provider;
    return provider;
}
}  // namespace

void IconMetrics::SetProvider(Provider provider) { CurrentProvider() = std::move(provider); }

float IconMetrics::Aspect(std::string_view iconId) {
    const Provider& p = CurrentProvider();
    if (!p) return 1.0f;
    const float a = p(iconId);
    // Zero, negative, infinite and NaN ratios all become 1.
    return (std::isfinite(a) && a > 0.0f) ? a : 1.0f;
}

}  // namespace cv
