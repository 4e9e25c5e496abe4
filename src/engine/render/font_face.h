#pragma once
// Which font a piece of text is drawn with. The rounded UI font first, a broad fallback for the
// glyphs it lacks, and the colour emoji font for pictographs.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace cv {

enum class FontFace : std::uint8_t { Regular, Bold, FallbackRegular, FallbackBold, Emoji };

struct FaceRun {
    FontFace Face = FontFace::Regular;
    std::size_t Offset = 0;  // bytes into the text
    std::size_t Length = 0;
};

using GlyphCoverage = std::function<bool(FontFace, char32_t)>;

// Splits UTF-8 text into runs that one face each can draw. Characters no face has go to the
// primary face (which draws its missing-glyph box); line breaks stay in the runs around them.
std::vector<FaceRun> SplitByFace(std::string_view text, bool bold, const GlyphCoverage& has);

}  // namespace cv
