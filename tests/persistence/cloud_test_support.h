#pragma once
// Shared pieces of the cloud-save tests: settings that pass the checks, a pump that runs the
// main routine runner while a real local server answers, and a recorder of the callbacks.
#include <openssl/sha.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/log.h"
#include "engine/time/routine.h"
#include "persistence/cloud/baas_manager.h"
#include "persistence/cloud/cloud_settings.h"

namespace cv::test {

inline constexpr const char* TestSalt = "S4lt-0f-the-T3st";                       // 16 characters
inline constexpr const char* TestUuidKey = "CatVillageCloudUuidKey0123456789AB";  // 34

inline CloudSettings SettingsFor(const std::string& baseUrl, const std::string& salt = TestSalt) {
    return CloudSettings{baseUrl, salt, TestUuidKey};
}

// Runs frames of the main routine runner until `done` holds, sleeping a little between frames
// so the HTTP client's thread and the server can answer. Gives up after many frames (a request
// that never finishes is the failure being tested for, not a slow machine).
inline bool PumpUntil(const std::function<bool()>& done, int maxFrames = 20000) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        RoutineRunner::Main().Update(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Frames enough for anything already answered to be reported (used to show that nothing more
// arrives after the expected callbacks).
inline void PumpFrames(int frames) {
    for (int i = 0; i < frames; ++i) RoutineRunner::Main().Update(1.0f / 60.0f);
}

// SHA-256 hex computed here, not by the code under test.
inline std::string Sha256Hex(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : digest) {
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 0x0f]);
    }
    return out;
}

// The manager's callbacks as a list of events: "success:<uuid>", "fail:<uuid>", "save:<slot>"
// and "save:none".
struct CallbackRecorder {
    std::vector<std::string> Events;
    std::vector<Save> Saves;

    BaasManagerBuilder& Attach(BaasManagerBuilder& builder) {
        return builder
            .WithOnAuthSuccessCallback(
                [this](const User& u) { Events.push_back("success:" + u.Uuid().value_or("")); })
            .WithOnAuthFailCallback(
                [this](const User& u) { Events.push_back("fail:" + u.Uuid().value_or("")); })
            .WithOnSaveReceivedCallback([this](const User&, const std::optional<Save>& save) {
                Events.push_back(save ? "save:" + save->Slot : "save:none");
                if (save) Saves.push_back(*save);
            });
    }
};

inline bool LogMentions(const std::string& text) {
    for (const LogLine& line : Log::History()) {
        if (line.Text.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace cv::test
