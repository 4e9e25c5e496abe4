#pragma once
// One save slot as the cloud-save service keeps it.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace cv {

struct Save {
    // A slot as the service sends it; a save_time that was missing or null is none.
    struct SaveJson {
        std::optional<std::string> save_time;
        double progress = 0.0;
        std::string slot;
        std::string data;
    };

    std::chrono::sys_seconds Time{};  // 1970-01-01 00:00 when the service's time cannot be read
    double Progress = 0.0;
    std::string Slot;
    std::string Data;

    static Save FromJson(const SaveJson& json);

    // An ISO 8601 date and time: "2024-05-01", "2024-05-01 13:45", "2024-05-01T13:45:30.25Z",
    // "2024-05-01T13:45:30+02:00". A time without an offset is taken as UTC; the fraction of a
    // second is dropped. None for anything else (a day or hour that does not exist included).
    static std::optional<std::chrono::sys_seconds> ParseTime(std::string_view text);
};

}  // namespace cv
