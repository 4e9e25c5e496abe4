#pragma once
// Reading one header out of an answer's headers as one block of text, the form the browser
// hands them over in: "name: value" lines, each ending in CRLF (or a bare LF), names in any case.
#include <optional>
#include <string>
#include <string_view>

namespace cv {

// The value of header `name` (any case), without the blanks around it; a header given on several
// lines is joined with ", " as HTTP allows. None when no line names it.
std::optional<std::string> FindResponseHeader(std::string_view block, std::string_view name);

}  // namespace cv
