#pragma once
// Parsing a whole data file: syntax errors with their line and column, and members defined
// twice in one object (JSON parsers silently keep one of them, which would hide a record).
#include <optional>
#include <string_view>

#include "economy/data/json_fields.h"

namespace cv {

// The document, or nothing after a syntax error (reported). Duplicate members are reported as
// errors but the document is still returned so that the rest of the file can be checked.
std::optional<Json> ParseJsonDocument(std::string_view text, const DataFileContext& context);

}  // namespace cv
