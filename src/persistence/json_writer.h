#pragma once
// Writes compact JSON text straight into a string, without building a document first (the
// save of a late-game player is written several times a minute). Commas are placed by the
// writer; callers only open, name and close.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace cv {

class JsonWriter {
  public:
    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // A member name; its value follows.
    void Key(std::string_view name);

    // Text that is not valid UTF-8 is written with U+FFFD in place of each bad byte.
    void String(std::string_view text);
    void Int(std::int64_t value);
    void Bool(bool value);
    // The shortest number that reads back as exactly this float; infinities and NaN, which JSON
    // cannot hold, are written as the nearest finite value (0 for NaN) with a warning.
    void Float(float value);

    std::string_view Text() const { return {out.data(), used}; }
    std::string Take() {
        out.resize(used);
        used = 0;
        return std::move(out);
    }
    void Reserve(std::size_t bytes) {
        if (out.size() < bytes) out.resize(bytes);
    }

  private:
    // The text is written into `out` ahead of its length (`used` bytes are text, the rest is
    // room), so a byte costs a store rather than a call that checks, grows and terminates.
    char* Room(std::size_t bytes) {
        if (out.size() - used < bytes) Grow(bytes);
        return out.data() + used;
    }
    void Grow(std::size_t bytes);
    void Put(char c) {
        *Room(1) = c;
        ++used;
    }
    void Put(const char* text, std::size_t length) {
        if (length == 0) return;
        std::memcpy(Room(length), text, length);
        used += length;
    }
    void Put(std::string_view text) { Put(text.data(), text.size()); }
    void Separate() {
        if (needComma) Put(',');
    }
    void Open(char c) {
        Separate();
        Put(c);
        needComma = false;
    }
    void Close(char c) {
        Put(c);
        needComma = true;
    }
    // The text between the quotes of a JSON string.
    void AppendEscaped(std::string_view text);

    // A save holds the same few amounts many times over (0, whole levels, equal timers): their
    // text is remembered by bit pattern instead of being worked out again.
    struct FloatText {
        std::uint32_t bits = 0;
        std::uint8_t length = 0;  // 0: empty entry
        char text[27] = {};
    };
    static constexpr std::size_t FloatCacheSize = 64;

    std::string out;
    std::size_t used = 0;
    bool needComma = false;
    std::array<FloatText, FloatCacheSize> floatCache{};
};

}  // namespace cv
