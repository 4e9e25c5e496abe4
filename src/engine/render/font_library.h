#pragma once
// The game's fonts, opened with SDL_ttf once per face and pixel size.
#include <map>
#include <string>
#include <utility>

#include "engine/render/font_face.h"

typedef struct _TTF_Font TTF_Font;

namespace cv {

struct FontFiles {
    std::string Regular;
    std::string Bold;
    std::string FallbackRegular;
    std::string FallbackBold;
    std::string Emoji;
    // Comfortaa, DejaVu Sans and Noto Color Emoji from the system font folders.
    static FontFiles System();
};

class FontLibrary {
public:
    explicit FontLibrary(FontFiles files = FontFiles::System());
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // False when no text face could be opened: text then draws nothing.
    bool HasText() const { return hasText; }
    bool HasEmoji() const { return hasEmoji; }

    // The font for a face at a pixel size (clamped to 1..MaxPixelSize), or nullptr when the face
    // is missing. A missing face is replaced by its stand-in (bold by regular, fallback by the
    // other family). The emoji font is a bitmap font and always draws at EmojiNativeHeight.
    TTF_Font* Font(FontFace face, int pixelSize);
    bool Provides(FontFace face, char32_t c);

    static constexpr int MaxPixelSize = 512;
    static constexpr int EmojiNativeHeight = 128;

private:
    const std::string& PathFor(FontFace face) const;

    FontFiles files;
    bool hasText = false;
    bool hasEmoji = false;
    bool ttfStarted = false;
    std::map<std::pair<FontFace, int>, TTF_Font*> fonts;
};

}  // namespace cv
