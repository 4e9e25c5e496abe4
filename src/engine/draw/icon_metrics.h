#pragma once
// The aspect ratio (width / height) of each icon, which only the platform knows (it loads the
// images). Used to keep aspect ratios (Image preserveAspect, inline text icons). Until the
// platform installs a provider every icon counts as square.
#include <functional>
#include <string_view>

namespace cv {

class IconMetrics {
public:
    using Provider = std::function<float(std::string_view iconId)>;

    static void SetProvider(Provider provider);
    // Width / height of the icon; 1 when unknown or not positive.
    static float Aspect(std::string_view iconId);
};

}  // namespace cv
