#include "persistence/prefs_save_connector.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "common/log.h"
#include "persistence/test_folder.h"
#include "persistence/uuid.h"

namespace cv {
namespace {

using Items = std::vector<std::pair<std::string, float>>;

Items PurseOf(const Player& p) {
    Items items;
    for (const auto& item : p.Wallet.resources.items) items.emplace_back(item.Type, item.Value);
    return items;
}

const Items StartingPurse = {{"shovel", 10.0f}, {"pick", 10.0f}, {"drill", 1.0f}, {"explosives", 1.0f}};

class PrefsSaveConnectorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
    }
    std::filesystem::path File() const { return folder / PrefsStore::FileName; }
    void Store(const std::string& text) {
        PrefsStore store(File());
        store.SetString(PrefsSaveConnector::PlayerKey, text);
        ASSERT_TRUE(store.Save());
    }
    std::string Stored() const {
        return PrefsStore(File()).GetString(PrefsSaveConnector::PlayerKey, "<absent>");
    }

    // Runs Init on a fresh store of the file; the delivered player, or none.
    std::unique_ptr<Player> Init(bool expectReady) {
        PrefsStore store(File());
        PrefsSaveConnector connector(store);
        std::unique_ptr<Player> delivered;
        int calls = 0;
        const bool ready = connector.Init("user", [&](std::unique_ptr<Player> p) {
            ++calls;
            delivered = std::move(p);
        });
        EXPECT_EQ(ready, expectReady);
        EXPECT_EQ(calls, expectReady ? 1 : 0);
        return delivered;
    }

    test::TestFolder folder;
};

TEST_F(PrefsSaveConnectorTest, FirstStartStoresANewPlayerAtOnce) {
    const auto player = Init(true);
    ASSERT_NE(player, nullptr);
    const auto stored = DecodePlayer(Stored());
    ASSERT_TRUE(stored.Ok()) << stored.Error;
    const Player& p = *stored.Player;
    EXPECT_TRUE(IsUuidText(p.Guid)) << p.Guid;
    EXPECT_EQ(p.Guid, player->Guid);
    EXPECT_EQ(PurseOf(p), StartingPurse);
    EXPECT_EQ(p.DeepAmount, 6);
    EXPECT_EQ(p.LastSaveTimestamp, 0);
    EXPECT_EQ(p.CurrentLocationId, "");
    EXPECT_TRUE(p.Locations.empty());
    EXPECT_TRUE(p.Quests.empty());
    EXPECT_TRUE(p.Timers.empty());
    EXPECT_TRUE(p.RowInfos.empty());
    EXPECT_TRUE(p.Stats.empty());
}

TEST_F(PrefsSaveConnectorTest, EveryNewPlayerGetsItsOwnGuid) {
    const auto a = PrefsSaveConnector::GetPlayerFromSave(std::nullopt);
    const auto b = PrefsSaveConnector::GetPlayerFromSave(std::nullopt);
    ASSERT_TRUE(a.Ok() && b.Ok());
    EXPECT_NE(a.Player->Guid, b.Player->Guid);
}

TEST_F(PrefsSaveConnectorTest, BlankTextGivesANewPlayer) {
    for (const std::optional<std::string>& text :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>(" \t\r\n ")}) {
        const auto result = PrefsSaveConnector::GetPlayerFromSave(text);
        ASSERT_TRUE(result.Ok()) << result.Error;
        EXPECT_TRUE(IsUuidText(result.Player->Guid));
        EXPECT_EQ(PurseOf(*result.Player), StartingPurse);
        EXPECT_EQ(result.Player->DeepAmount, 6);
    }
}

TEST_F(PrefsSaveConnectorTest, ABlankGuidGetsANewGuidAndThePurseOnTop) {
    for (const char* guid : {"", "   "}) {
        const std::string text =
            std::string(R"({"Guid":")") + guid +
            R"(","Wallet":{"resources":{"items":[{"Type":"shovel","Value":3,"StringValue":""},)"
            R"({"Type":"gold","Value":50,"StringValue":""}]}},"DeepAmount":9})";
        const auto result = PrefsSaveConnector::GetPlayerFromSave(text);
        ASSERT_TRUE(result.Ok()) << result.Error;
        EXPECT_TRUE(IsUuidText(result.Player->Guid)) << "'" << guid << "'";
        EXPECT_EQ(
            PurseOf(*result.Player),
            (Items{
                {"shovel", 13.0f}, {"gold", 50.0f}, {"pick", 10.0f}, {"drill", 1.0f}, {"explosives", 1.0f}}));
        EXPECT_EQ(result.Player->DeepAmount, 9);
    }
}

TEST_F(PrefsSaveConnectorTest, AKnownPlayerIsReadAsStored) {
    const auto result = PrefsSaveConnector::GetPlayerFromSave(
        R"({"Guid":"g-1","Wallet":{"resources":{"items":[{"Type":"shovel","Value":3,"StringValue":""}]}}})");
    ASSERT_TRUE(result.Ok()) << result.Error;
    EXPECT_EQ(result.Player->Guid, "g-1");
    EXPECT_EQ(PurseOf(*result.Player), (Items{{"shovel", 3.0f}}));
    EXPECT_EQ(result.Player->DeepAmount, 6);  // absent: the new player's depth
    EXPECT_EQ(result.Player->Wallet.resources.items[0].StringValue, std::optional<std::string>(""));
}

TEST_F(PrefsSaveConnectorTest, InitReadsTheStoredPlayerAndStoresItBack) {
    Store(R"({"Guid":"g-2","CurrentLocationId":"village_3","LastSaveTimestamp":77,"Unknown":1})");
    const auto player = Init(true);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Guid, "g-2");
    EXPECT_EQ(player->CurrentLocationId, "village_3");
    EXPECT_EQ(player->LastSaveTimestamp, 77);  // Init stores without touching the time stamp
    EXPECT_EQ(Stored(), EncodePlayer(*player));
}

TEST_F(PrefsSaveConnectorTest, AnUnreadableSaveIsLeftAsItWasAndNothingIsDelivered) {
    const std::string broken = R"({"Guid":"g-3","DeepAmount":"deep"})";
    Store(broken);
    EXPECT_EQ(Init(false), nullptr);
    EXPECT_EQ(Stored(), broken);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, File().string()));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "key \"player\""));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "DeepAmount"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "It was left as it was."));
}

TEST_F(PrefsSaveConnectorTest, APlayerKeyHoldingANumberIsNotReplaced) {
    {
        PrefsStore store(File());
        store.SetInt(PrefsSaveConnector::PlayerKey, 12);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(Init(false), nullptr);
    EXPECT_EQ(PrefsStore(File()).GetInt(PrefsSaveConnector::PlayerKey), 12);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "It was left as it was."));
}

TEST_F(PrefsSaveConnectorTest, APreferencesFileThatIsNotADatabaseGivesNoPlayer) {
    test::WriteBytes(File(), "plain text, not SQLite");
    EXPECT_EQ(Init(false), nullptr);
    EXPECT_EQ(test::ReadBytes(File()), "plain text, not SQLite");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Save not loaded"));
}

TEST_F(PrefsSaveConnectorTest, SaveWritesToTheFileAtOnceAndReportsFailure) {
    PrefsStore store(File());
    PrefsSaveConnector connector(store);
    Player p;
    p.Guid = "g-4";
    ASSERT_TRUE(connector.Save(p));
    EXPECT_EQ(Stored(), EncodePlayer(p));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    p.Guid = "g-5";
    EXPECT_FALSE(connector.Save(p));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "The player was not saved"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_NE(Stored().find("g-4"), std::string::npos);
}

}  // namespace
}  // namespace cv
