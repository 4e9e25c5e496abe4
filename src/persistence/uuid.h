#pragma once
// Random identifiers in the usual 36-character text form: 32 lower-case hexadecimal digits in
// groups of 8, 4, 4, 4 and 12 joined by hyphens (a version-4 UUID).
#include <string>
#include <string_view>

namespace cv {

std::string NewUuid();
bool IsUuidText(std::string_view text);

}  // namespace cv
