#include "engine/render/font_library.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "common/log.h"

namespace cv {
namespace {
bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}
constexpr int ProbeSize = 16;
constexpr const char* SystemFontFolder = "/usr/share/fonts/truetype/";
// The colour emoji. The web build preloads a cut of it holding only the emoji the game shows, at
// this same path (cmake/web.cmake), so the page finds it where the desktop does.
constexpr const char* SystemEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
}  // namespace

FontFiles FontFiles::System() {
    const std::string base = SystemFontFolder;
    return {base + "comfortaa/Comfortaa-Regular.ttf", base + "comfortaa/Comfortaa-Bold.ttf",
            base + "dejavu/DejaVuSans.ttf", base + "dejavu/DejaVuSans-Bold.ttf", SystemEmojiFont};
}

FontLibrary::FontLibrary(FontFiles given) : files(std::move(given)) {
    if (TTF_Init() != 0) {
        Log::Error(std::string("FontLibrary: SDL_ttf failed to start: ") + TTF_GetError());
        return;
    }
    ttfStarted = true;
    // Stand-ins, so one missing file costs a style rather than all text.
    if (!Exists(files.Bold)) files.Bold = files.Regular;
    if (!Exists(files.FallbackBold)) files.FallbackBold = files.FallbackRegular;
    if (!Exists(files.Regular)) files.Regular = files.FallbackRegular, files.Bold = files.FallbackBold;
    if (!Exists(files.FallbackRegular)) files.FallbackRegular = files.Regular, files.FallbackBold = files.Bold;
    hasText = Font(FontFace::Regular, ProbeSize) != nullptr;
    hasEmoji = Font(FontFace::Emoji, ProbeSize) != nullptr;
    if (!hasText) Log::Error("FontLibrary: no text font could be opened; texts will not draw");
    if (!hasEmoji) Log::Warning("FontLibrary: no colour emoji font; emoji icons draw as placeholders");
}

FontLibrary::~FontLibrary() {
    for (auto& [key, open] : fonts) {
        if (open.font) TTF_CloseFont(open.font);
    }
    fonts.clear();
    if (ttfStarted) TTF_Quit();
}

const std::string& FontLibrary::PathFor(FontFace face) const {
    switch (face) {
        case FontFace::Regular: return files.Regular;
        case FontFace::Bold: return files.Bold;
        case FontFace::FallbackRegular: return files.FallbackRegular;
        case FontFace::FallbackBold: return files.FallbackBold;
        case FontFace::Emoji: return files.Emoji;
    }
    return files.Regular;
}

TTF_Font* FontLibrary::Font(FontFace face, int pixelSize) {
    if (!ttfStarted) return nullptr;
    pixelSize = face == FontFace::Emoji ? EmojiNativeHeight : std::clamp(pixelSize, 1, MaxPixelSize);
    const auto key = std::make_pair(face, pixelSize);
    if (const auto it = fonts.find(key); it != fonts.end()) {
        it->second.lastUse = ++useCounter;
        return it->second.font;
    }
    if (fonts.size() >= MaxOpenFonts) {
        // Animated sizes could otherwise open a font for every size they pass through.
        auto oldest = fonts.begin();
        for (auto it = fonts.begin(); it != fonts.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        }
        if (oldest->second.font) TTF_CloseFont(oldest->second.font);
        fonts.erase(oldest);
    }
    TTF_Font* font = nullptr;
    const std::string& path = PathFor(face);
    if (Exists(path)) {
        font = TTF_OpenFont(path.c_str(), pixelSize);
        if (!font) Log::Warning("FontLibrary: cannot open " + path + ": " + TTF_GetError());
        // Sub-pixel positioning keeps advances proportional to the size, so a text measured at
        // one size and drawn at another (canvas units vs window pixels) keeps its proportions.
        if (font && face != FontFace::Emoji) TTF_SetFontHinting(font, TTF_HINTING_LIGHT_SUBPIXEL);
    }
    fonts[key] = OpenFont{font, ++useCounter};  // failures too: a broken file is not retried each call
    return font;
}

bool FontLibrary::Provides(FontFace face, char32_t c) {
    TTF_Font* font = Font(face, ProbeSize);
    return font != nullptr && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0;
}

}  // namespace cv
