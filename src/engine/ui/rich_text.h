#pragma once
// Rich-text markup as the game's texts use it:
//   <b>bold</b>
//   <color=#RRGGBB>..</color>, <color=#RRGGBBAA>..</color> (also quoted, #RGB, and a few names)
//   <size=N>..</size> (canvas units), <size=N%>..</size> (of the text's size)
//   <sprite name="id"> an inline icon (also name=id, "id" unquoted)
//   "\n" (a newline character) breaks the line.
// Tags nest; an unclosed tag lasts to the end of the text. A closing tag with nothing to close
// is dropped. Anything else between angle brackets (an unknown or malformed tag) stays as text.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace cv {

struct RichSpan {
    enum class Kind { Text, Sprite, LineBreak };
    Kind Type = Kind::Text;
    std::string Text;  // the text of a Text span, the icon id of a Sprite span
    bool Bold = false;
    bool HasColor = false;
    Color SpanColor;
    float Size = 0.0f;       // absolute size in canvas units; 0 = the text's own size
    float SizeScale = 1.0f;  // relative size, used when Size is 0

    bool operator==(const RichSpan&) const = default;
};

// Adjacent text of one style forms one span. With `richText` false the whole text is plain
// (newlines still break lines).
std::vector<RichSpan> ParseRichText(std::string_view text, bool richText = true);

// The text as shown, without markup; a sprite counts as nothing, a line break as "\n".
std::string StripRichText(std::string_view text);

}  // namespace cv
