#pragma once
// Writes compact JSON text straight into a string, without building a document first (the
// save of a late-game player is written several times a minute). Commas are placed by the
// writer; callers only open, name and close.
#include <cstdint>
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

    const std::string& Text() const { return out; }
    std::string Take() { return std::move(out); }
    void Reserve(std::size_t bytes) { out.reserve(bytes); }

  private:
    void Separate() {
        if (needComma) out.push_back(',');
    }
    void Open(char c) {
        Separate();
        out.push_back(c);
        needComma = false;
    }
    void Close(char c) {
        out.push_back(c);
        needComma = true;
    }

    std::string out;
    bool needComma = false;
};

}  // namespace cv
