#pragma once
// Minimal UTF-8 decoding for splitting text between fonts. Bad bytes decode as U+FFFD one at a
// time, so broken text still draws and never reads past its end.
#include <cstddef>
#include <string_view>
#include <vector>

namespace cv {

struct Utf8CodePoint {
    char32_t Value = 0;
    std::size_t Offset = 0;  // byte offset of its first byte
    std::size_t Length = 0;  // bytes it took
};

std::vector<Utf8CodePoint> DecodeUtf8CodePoints(std::string_view text);

// Joiners, variation selectors, skin tones, keycaps and tag characters: they belong to the
// character before them and never start a run of their own.
bool IsClusterContinuation(char32_t c);
// Pictographs that should come from the colour emoji font even when a text font has a glyph.
bool IsEmojiPresentation(char32_t c);

}  // namespace cv
