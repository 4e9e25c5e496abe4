#pragma once
// Whether a text can be used as a composite format string with a number of arguments. Format()
// never fails (it leaves a bad placeholder as written), but a label must tell a missing argument
// ("{2}" with one argument) from a broken pattern ("{name}", a lone "{" or "}").
#include <cstddef>
#include <string_view>

namespace cv {

enum class FormatCheck {
    Ok,
    MissingArgument,  // a well-formed placeholder refers to an argument beyond the list
    Malformed,        // a brace that is not part of a placeholder or an escape ("{{", "}}")
};

FormatCheck CheckFormatPattern(std::string_view pattern, std::size_t argumentCount);

}  // namespace cv
