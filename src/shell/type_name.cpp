/*
 * Turns a qualified type name into a slash-separated path in one pass: "cv::ui.Foo" gives
 * "cv/ui/Foo".
 */
#include "shell/type_name.h"

namespace cv {

std::string AssetPathOfTypeName(std::string_view fullName) {
    std::string out;
    out.reserve(fullName.size());
    for (std::size_t i = 0; i < fullName.size(); ++i) {
        if (fullName[i] == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') {
            out += '/';
            // Skips the second colon, which would otherwise be copied after the slash.
            ++i;
        } else if (fullName[i] == '.') {
            out += '/';
        } else {
            out += fullName[i];
        }
    }
    return out;
}

}  // namespace cv
