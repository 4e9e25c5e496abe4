#pragma once
// The game's fonts, opened with SDL_ttf once per face and pixel size.
#include <cstddef>
#include <cstdint>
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
    std::size_t OpenFontCount() const { return fonts.size(); }

    static constexpr int MaxPixelSize = 512;
    // Fonts kept open at once; the one used longest ago is closed beyond it. A pointer from
    // Font() stays valid until Font() has been called this many more times.
    static constexpr std::size_t MaxOpenFonts = 48;
    static constexpr int EmojiNativeHeight = 128;

private:
    const std::string& PathFor(FontFace face) const;

    FontFiles files;
    bool hasText = false;
    bool hasEmoji = false;
    bool ttfStarted = false;
    struct OpenFont {
        TTF_Font* font = nullptr;  // null: the file failed to open (tried once)
        std::uint64_t lastUse = 0;
    };
    std::map<std::pair<FontFace, int>, OpenFont> fonts;
    std::uint64_t useCounter = 0;
};

}  // namespace cv
