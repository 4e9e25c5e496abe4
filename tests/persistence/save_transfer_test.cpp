// Exporting the save to a file and importing one: the round trip, and every file the import must
// refuse with a clear message while keeping the current save.
#include "persistence/save_transfer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/log.h"
#include "economy/game_data.h"
#include "persistence/player_codec.h"
#include "persistence/prefs_save_connector.h"
#include "persistence/prefs_store.h"
#include "persistence/test_folder.h"

namespace cv {
namespace {

// The balance built here knows one village with one slot, and imports are checked against it: a
// save that names another village or slot is refused.
class SaveTransferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
        auto sawmill = std::make_unique<BuildingInfo>();
        sawmill->name = "sawmill";
        auto village = std::make_unique<LocationInfo>();
        village->Id = "village_1";
        // The slot holds a plain pointer to the sawmill while the balance owns it. Moving the
        // unique_ptr afterwards does not move the object, so the pointer stays good, but get() has
        // to come before the move.
        village->Slots.push_back(LocationSlotInfo{"sawmill_1", sawmill.get(), 0, {}, 0});
        balance.Buildings.push_back(std::move(sawmill));
        balance.Locations.push_back(std::move(village));
    }
    std::filesystem::path File() const { return folder / PrefsStore::FileName; }

    // The ids match the balance from SetUp, so this player passes the import check. The guid and
    // the coins tell two players apart, and the fixed timestamp lets tests compare encoded texts
    // exactly.
    static std::unique_ptr<Player> Village1Player(const char* guid, float coins) {
        auto p = std::make_unique<Player>();
        p->Guid = guid;
        p->CurrentLocationId = "village_1";
        p->Wallet.Add("coin", coins);
        auto location = std::make_unique<Location>();
        location->Id = "village_1";
        location->Level = 3;
        auto slot = std::make_unique<LocationSlot>();
        slot->Id = "sawmill_1";
        slot->Building->id = "sawmill";
        slot->Building->rank = 2;
        location->Slots.push_back(std::move(slot));
        p->Locations.push_back(std::move(location));
        p->LastSaveTimestamp = 4242;
        return p;
    }
    // Replaces the stored player directly and queues no backup, so the backups a test counts later
    // come from the import alone.
    void StoreCurrent(const Player& p) {
        PrefsStore store(File());
        store.SetString(PrefsSaveConnector::PlayerKey, EncodePlayer(p));
        ASSERT_TRUE(store.Save());
    }
    // Opens the file anew on each call, so it gives what is on disk even while a test still holds
    // its own store.
    std::string Current() const { return PrefsStore(File()).GetString(PrefsSaveConnector::PlayerKey); }

    Balance balance;
    test::TestFolder folder;
};

TEST_F(SaveTransferTest, AnExportedSaveImportsBackAndTheReplacedOneBecomesABackup) {
    const auto exported = Village1Player("g-export", 120.0f);
    StoreCurrent(*exported);
    const auto file = folder / "village.cvsave";
    {
        PrefsStore store(File());
        const TransferResult out = ExportSave(store, file);
        ASSERT_TRUE(out.Ok) << out.Message;
    }
    const auto envelope = nlohmann::ordered_json::parse(test::ReadBytes(file));
    EXPECT_EQ(envelope["format"], SaveFileFormat);
    EXPECT_EQ(envelope["version"], SaveFileVersion);
    EXPECT_EQ(envelope["player"]["Guid"], "g-export");

    // Play went on in another save; the file brings the exported one back.
    const auto later = Village1Player("g-later", 5.0f);
    StoreCurrent(*later);
    PrefsStore store(File());
    const TransferResult in = ImportSave(store, file, balance);
    ASSERT_TRUE(in.Ok) << in.Message;
    EXPECT_NE(in.Message.find("kept as a backup"), std::string::npos) << in.Message;
    // The comparison covers the whole text, so the import may not change a thing in the player,
    // such as putting a new save time in place of 4242.
    EXPECT_EQ(Current(), EncodePlayer(*exported));
    const std::vector<SaveBackup> backups = PrefsStore(File()).Backups();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(PrefsStore(File()).BackupText(backups[0].Id), EncodePlayer(*later));
}

TEST_F(SaveTransferTest, TheImportRefusesFilesItCannotTrustAndKeepsTheCurrentSave) {
    const auto current = Village1Player("g-current", 77.0f);
    StoreCurrent(*current);
    // Wraps a player in an otherwise valid envelope, so a case built with it fails for the one
    // thing it changes.
    auto envelopeWith = [](const nlohmann::ordered_json& player, int version = SaveFileVersion) {
        nlohmann::ordered_json e;
        e["format"] = SaveFileFormat;
        e["version"] = version;
        e["player"] = player;
        return e.dump();
    };
    const nlohmann::ordered_json good = PlayerToJson(*Village1Player("g-import", 1.0f));
    nlohmann::ordered_json unknownVillage = good;
    // Both ids change together, so the save still agrees with itself and what is wrong is that the
    // balance has no village_9.
    unknownVillage["Locations"][0]["Id"] = "village_9";
    unknownVillage["CurrentLocationId"] = "village_9";
    nlohmann::ordered_json unknownSlot = good;
    unknownSlot["Locations"][0]["Slots"][0]["Id"] = "tower_7";
    nlohmann::ordered_json badField = good;
    badField["DeepAmount"] = "deep";
    // Each message is a part of the expected text and shows which check refused the file. The rows
    // without a version or a player spell the format name out, so they reach their own check only
    // while it equals SaveFileFormat.
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"not JSON", "hello", "not a save file"},
        {"another format", R"({"format":"other-game","version":1,"player":{}})", "not a Cat Village save file"},
        {"no version", R"({"format":"cat-village-save","player":{}})", "no save format version"},
        {"a newer version", envelopeWith(good, SaveFileVersion + 1), "newer version of the game"},
        {"no player", R"({"format":"cat-village-save","version":1})", "holds no player"},
        {"a player that does not decode", envelopeWith(badField), "DeepAmount"},
        {"a village the game does not have", envelopeWith(unknownVillage), "no location \"village_9\""},
        {"a slot the village does not have", envelopeWith(unknownSlot), "has no slot \"tower_7\""},
    };
    for (const auto& c : cases) {
        const auto file = folder / "import.cvsave";
        // The file is truncated on each write, so a short case leaves no tail of a longer one
        // before it.
        test::WriteBytes(file, c.bytes);
        PrefsStore store(File());
        const TransferResult in = ImportSave(store, file, balance);
        EXPECT_FALSE(in.Ok) << c.name;
        EXPECT_NE(in.Message.find(c.message), std::string::npos) << c.name << ": " << in.Message;
        EXPECT_NE(in.Message.find("nothing was imported"), std::string::npos) << c.name << ": " << in.Message;
        EXPECT_EQ(Current(), EncodePlayer(*current)) << c.name;
    }
    PrefsStore store(File());
    EXPECT_FALSE(ImportSave(store, folder / "missing.cvsave", balance).Ok);
    // Nine imports were refused, the eight cases and the missing file, and a refusal must leave no
    // backup behind.
    EXPECT_TRUE(PrefsStore(File()).Backups().empty());
}

TEST_F(SaveTransferTest, ThereIsNothingToExportFromAnUnreadableSave) {
    {
        PrefsStore store(File());
        store.SetString(PrefsSaveConnector::PlayerKey, "{broken");
        ASSERT_TRUE(store.Save());
    }
    PrefsStore store(File());
    const TransferResult out = ExportSave(store, folder / "out.cvsave");
    EXPECT_FALSE(out.Ok);
    EXPECT_NE(out.Message.find("cannot be read"), std::string::npos) << out.Message;
    // A refused export may not leave even an empty file at the target.
    EXPECT_FALSE(std::filesystem::exists(folder / "out.cvsave"));
}

}  // namespace
}  // namespace cv
