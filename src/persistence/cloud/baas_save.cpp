/*
 * Converts a slot as read from an answer into a Save, parsing its timestamp into UTC seconds.
 * ParseTime walks the text once with a shared position that Digits and Expect advance on success,
 * and gives none at the first mismatch. FromJson then leaves Time at its default and still returns
 * the slot.
 */
#include "persistence/cloud/baas_save.h"

namespace cv {
namespace {

// Reads exactly `digits` decimal digits at `pos`, moving past them.
bool Digits(std::string_view text, std::size_t& pos, int digits, int& value) {
    // Checked before any read, so short text fails cleanly. On failure pos stays put, though value
    // may hold a partial number.
    if (pos + digits > text.size()) return false;
    value = 0;
    for (int i = 0; i < digits; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += digits;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

Save Save::FromJson(const SaveJson& json) {
    Save save;
    save.Progress = json.progress;
    save.Slot = json.slot;
    save.Data = json.data;
    if (json.save_time) {
        if (const auto time = ParseTime(*json.save_time)) save.Time = *time;
    }
    return save;
}

std::optional<std::chrono::sys_seconds> Save::ParseTime(std::string_view text) {
    using namespace std::chrono;
    std::size_t pos = 0;
    int y = 0, mo = 0, d = 0;
    if (!Digits(text, pos, 4, y) || !Expect(text, pos, '-') || !Digits(text, pos, 2, mo) ||
        !Expect(text, pos, '-') || !Digits(text, pos, 2, d))
        return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Catches dates that have the right form but do not exist, such as 2023-02-29 or month 00.
    if (!date.ok()) return std::nullopt;
    int h = 0, mi = 0, s = 0;
    int offsetMinutes = 0;
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ') return std::nullopt;
        ++pos;
        if (!Digits(text, pos, 2, h) || !Expect(text, pos, ':') || !Digits(text, pos, 2, mi))
            return std::nullopt;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!Digits(text, pos, 2, s)) return std::nullopt;
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                // A fraction needs at least one digit and is then dropped, not rounded: 15.999
                // counts as 15.
                const std::size_t start = pos;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
                if (pos == start) return std::nullopt;
            }
        }
        if (h > 23 || mi > 59 || s > 59) return std::nullopt;
        // A time without a zone is taken as UTC.
        if (pos < text.size() && (text[pos] == 'Z' || text[pos] == 'z')) {
            ++pos;
        } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            const int sign = text[pos] == '-' ? -1 : 1;
            ++pos;
            int oh = 0, om = 0;
            if (!Digits(text, pos, 2, oh)) return std::nullopt;
            if (pos < text.size() && text[pos] == ':') ++pos;
            if (!Digits(text, pos, 2, om) || oh > 23 || om > 59) return std::nullopt;
            offsetMinutes = sign * (oh * 60 + om);
        }
        if (pos != text.size()) return std::nullopt;
    }
    // The offset is subtracted to reach UTC: 2024-05-01T01:30+02:00 has offsetMinutes 120 and
    // becomes 2024-04-30 23:30. A bare date gives midnight.
    return sys_days{date} + hours{h} + minutes{mi} + seconds{s} - minutes{offsetMinutes};
}

}  // namespace cv
