/*
 * Decodes the text into code points, asks the coverage callback which face can draw each one, and
 * grows the last run for as long as the face stays the same. Runs come out in text order, with
 * byte offsets taken from the decoder.
 */
#include "engine/render/font_face.h"

#include "engine/render/utf8.h"

namespace cv {

std::vector<FaceRun> SplitByFace(std::string_view text, bool bold, const GlyphCoverage& has) {
    const FontFace primary = bold ? FontFace::Bold : FontFace::Regular;
    const FontFace fallback = bold ? FontFace::FallbackBold : FontFace::FallbackRegular;
    const std::vector<Utf8CodePoint> points = DecodeUtf8CodePoints(text);
    std::vector<FaceRun> runs;

    auto faceFor = [&](std::size_t i) {
        const char32_t c = points[i].Value;
        // U+FE0F asks for the emoji form of the character before it, so U+2764 followed by it
        // tries the emoji face first, even when the primary face has a heart.
        const bool emojiSelector = i + 1 < points.size() && points[i + 1].Value == 0xFE0F;
        if ((IsEmojiPresentation(c) || emojiSelector) && has(FontFace::Emoji, c)) return FontFace::Emoji;
        if (has(primary, c)) return primary;
        if (has(fallback, c)) return fallback;
        if (has(FontFace::Emoji, c)) return FontFace::Emoji;
        return primary;
    };

    for (std::size_t i = 0; i < points.size(); ++i) {
        const Utf8CodePoint& p = points[i];
        const bool blank = p.Value == ' ' || p.Value == '\t' || p.Value == '\n' || p.Value == '\r';
        FontFace face;
        // A continuation keeps the face before it without a coverage check, since a cluster split
        // between two fonts could not be shaped as one.
        if (!runs.empty() && IsClusterContinuation(p.Value)) {
            face = runs.back().Face;
        } else if (blank) {
            // Spaces take the surrounding text face; the emoji font has no useful space.
            face = !runs.empty() && runs.back().Face != FontFace::Emoji ? runs.back().Face : primary;
        } else {
            face = faceFor(i);
        }
        if (!runs.empty() && runs.back().Face == face) {
            runs.back().Length = p.Offset + p.Length - runs.back().Offset;
        } else {
            runs.push_back({face, p.Offset, p.Length});
        }
    }
    return runs;
}

}  // namespace cv
