// Arbitrary bytes as a file given to --import-save, checked against the shipped game data and
// imported into a real preferences file. The import must never crash; a refusal must say why and
// leave the stored player as it was; an accepted file must be a save envelope of a version this
// game reads, must leave a stored player that reads, fits the game data and writes back the same,
// must keep the replaced save as the newest backup, and must export and import back unchanged
// (the exporter gives a player without a Guid one, as every reader of the save does).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

#include "common/log.h"
#include "economy/data/balance_loader.h"
#include "economy/game_data.h"
#include "economy/player.h"
#include "persistence/player_codec.h"
#include "persistence/prefs_save_connector.h"
#include "persistence/prefs_store.h"
#include "persistence/save_transfer.h"

namespace fs = std::filesystem;

namespace {

// Names the broken promise before stopping, so a find says which one it is.
#define CHECK(condition) \
    ((condition) ? void() : (std::fprintf(stderr, "fuzz_save_import.cpp:%d: %s\n", __LINE__, #condition), std::abort()))

struct Fixture {
    std::unique_ptr<cv::Balance> balance;
    fs::path folder;
    std::unique_ptr<cv::PrefsStore> prefs;
};

Fixture* fixture = nullptr;

void RemoveFolder() {
    std::error_code ec;
    if (fixture != nullptr) fs::remove_all(fixture->folder, ec);
}

std::optional<std::string> StoredPlayer(cv::PrefsStore& prefs) {
    const auto* text = std::get_if<std::string>(prefs.Find(cv::PrefsSaveConnector::PlayerKey));
    if (text == nullptr) return std::nullopt;
    return *text;
}

void WriteFile(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    CHECK(static_cast<bool>(out.flush()));
}

// Read on its own, without the importer: what any file it accepts must look like.
bool IsEnvelopeThisGameReads(const std::uint8_t* data, std::size_t size) {
    const nlohmann::json envelope = nlohmann::json::parse(data, data + size, nullptr, false);
    if (envelope.is_discarded() || !envelope.is_object()) return false;
    const auto format = envelope.find("format");
    const auto version = envelope.find("version");
    const auto player = envelope.find("player");
    return format != envelope.end() && *format == cv::SaveFileFormat && version != envelope.end() &&
           version->is_number_integer() && *version >= 1 && *version <= cv::SaveFileVersion &&
           player != envelope.end() && player->is_object();
}

void CheckAccepted(cv::PrefsStore& prefs, const std::optional<std::string>& before) {
    CHECK(!prefs.HasUnsavedChanges());
    const std::optional<std::string> stored = StoredPlayer(prefs);
    CHECK(stored.has_value());
    const cv::PlayerDecodeResult player = cv::DecodePlayer(*stored);
    CHECK(player.Ok());
    CHECK(cv::GameDataMismatches(*player.Player, *fixture->balance).empty());
    CHECK(cv::EncodePlayer(*player.Player) == *stored);

    if (before) {
        const auto backups = prefs.Backups();
        CHECK(!backups.empty());
        CHECK(prefs.BackupText(backups.front().Id) == before);
    }

    // A player without a Guid is a new one to the game, which gives it a Guid when it is read
    // (the export too): only a player with one comes back exactly.
    const fs::path exported = fixture->folder / "exported.json";
    CHECK(cv::ExportSave(prefs, exported).Ok);
    CHECK(cv::ImportSave(prefs, exported, *fixture->balance).Ok);
    const bool hasGuid = player.Player->Guid.find_first_not_of(" \t\r\n\f\v") != std::string::npos;
    if (hasGuid) CHECK(StoredPlayer(prefs) == stored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cv::Log::SetEcho(false);
    fixture = new Fixture;

    std::ifstream in(fs::path(CAT_VILLAGE_SOURCE_DATA_DIR) / "balance.json", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    cv::BalanceLoadResult loaded = cv::LoadBalance(text, "balance.json");
    CHECK(loaded.Ok());
    fixture->balance = std::move(loaded.Balance);

    // A file system in memory where there is one: accepted imports write the database.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string name = (base / "cat-village-fuzz-import-XXXXXX").string();
    CHECK(mkdtemp(name.data()) != nullptr);
    fixture->folder = name;
    std::atexit(RemoveFolder);

    // A current save for the imports to replace, so the backup they keep can be checked.
    fixture->prefs = std::make_unique<cv::PrefsStore>(fixture->folder / cv::PrefsStore::FileName);
    cv::Player current;
    current.Guid = "fuzz-current-save";
    fixture->prefs->SetString(cv::PrefsSaveConnector::PlayerKey, cv::EncodePlayer(current));
    CHECK(fixture->prefs->Save());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cv::PrefsStore& prefs = *fixture->prefs;
    const fs::path file = fixture->folder / "import.json";
    WriteFile(file, data, size);

    const std::optional<std::string> before = StoredPlayer(prefs);
    const cv::TransferResult result = cv::ImportSave(prefs, file, *fixture->balance);
    CHECK(!result.Message.empty());
    if (!result.Ok) {
        CHECK(StoredPlayer(prefs) == before);
        CHECK(!prefs.HasUnsavedChanges());
        return 0;
    }
    CHECK(IsEnvelopeThisGameReads(data, size));
    CheckAccepted(prefs, before);
    return 0;
}
