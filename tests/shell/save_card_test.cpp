// The start-up's save card: one true sentence for each reason the save cannot be loaded, the ways
// out that fit it, and what each way out does.
#include "shell/save_error_card.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <functional>

#include "persistence/file_access.h"
#include "persistence/prefs_save_connector.h"
#include "persistence/test_folder.h"
#include "shell/game_scenes.h"
#include "shell/initializer.h"
#include "shell/startup_view.h"
#include "shell_test_support.h"

namespace cv::test {
namespace {

using Action = SaveErrorCard::Action;

// Starts from a 23-byte prefix and adds 23-byte entries until the text holds at least the asked
// size. The size has to be larger than the prefix, or no entry is added and the result is not
// valid JSON. For 24 bytes one entry goes in (46 bytes), its comma becomes the bracket, and the
// brace makes 47.
std::string ManyStats(std::size_t bytes) {
    std::string text = R"({"Guid":"big","Stats":[)";
    const std::string entry = R"({"Type":"s","Count":1},)";
    while (text.size() < bytes) text += entry;
    // The last character is the comma after the final entry. Overwriting it closes the list
    // without a trailing comma, which JSON does not allow.
    text.back() = ']';
    return text + "}";
}

// Goes through the game's own encoder, so a test can call it again with the same arguments and
// compare the result with the stored text.
std::string PlayerIn(const char* guid, const char* village, int level) {
    Player p;
    p.Guid = guid;
    p.CurrentLocationId = village;
    p.Locations.push_back(std::make_unique<Location>());
    p.Locations.back()->Id = village;
    p.Locations.back()->Level = level;
    return EncodePlayer(p);
}

// Setups run before StartGame, because the start-up decides between the card and the village from
// what it finds in the store. The helpers that use ASSERT return from themselves on a failure; the
// calling test still runs on.
class SaveCardTest : public ShellWorld {
  public:
    // Public doors for the setups of the table below.
    void Put(const std::string& text) { StoreSavedText(text); }
    // The level and village go in twice, in the backup's own record and inside the encoded text,
    // so a caller keeps the two the same. The backup is handed over first and written by the Save
    // below; the "touch" key gives that save a change of its own.
    void PutBackup(const std::string& text, std::int64_t time, const char* village, int level) {
        PrefsStore& prefs = PrefsStore::Shared();
        prefs.AddBackupToNextSave(SaveBackup{0, time, village, level, 0}, text);
        prefs.SetString("touch", "x");
        ASSERT_TRUE(prefs.Save());
    }
    // Works on the file through a second connection, behind the store's back. A test that wants
    // the store to notice the change calls Reopen afterwards.
    void Sql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }
    // BEGIN IMMEDIATE takes SQLite's write lock at once, where a plain BEGIN would wait for the
    // first statement. The connection stays open in locker, because closing it would give the lock
    // up.
    void HoldLock() {
        ASSERT_EQ(sqlite3_open(File().c_str(), &locker), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Does nothing when no lock is held, so TearDown can call it after a test has already let go.
    void ReleaseLock() {
        if (locker == nullptr) return;
        sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(locker);
        locker = nullptr;
    }
    std::filesystem::path File() const { return folder / PrefsStore::FileName; }
    std::filesystem::path Folder() const { return folder; }

  protected:
    // The balance is made before its raw pointer goes into the options, and the fixture keeps it
    // for as long as the scenes may use it.
    void SetUp() override {
        ShellWorld::SetUp();
        balance = TwoVillages();
        GameStartOptions options;
        options.GameData = balance.get();
        RegisterGameScenes(SceneManager::Main(), options);
        // Registered after the game's scenes, so this counter takes the place of the village
        // screen. A count above zero means that the start-up got past the save.
        SceneManager::Main().Register("Location", [this](Scene&) { ++locationLoads; });
        InstallAds(0.0f);
    }
    // The lock goes before the base class clears up the folder and the store. The quit handler is
    // static and may hold a reference to a test's local variable, so it is replaced before the
    // next test.
    void TearDown() override {
        ReleaseLock();
        Initializer::SetQuitHandler({});
        ShellWorld::TearDown();
    }

    // LoadScene asks for the scene and LoadPendingNow opens it without waiting for a frame. The
    // tenth of a second after that gives the start-up time to try the save and put up the card.
    void StartGame() {
        SceneManager::Main().LoadScene("Initial");
        SceneManager::Main().LoadPendingNow();
        StepFor(0.1);
    }
    // Looked up afresh on each call rather than kept, and null when the scene has no card. Tests
    // assert on it before they use it.
    SaveErrorCard* Card() const { return SceneManager::Main().FindObjectOfType<SaveErrorCard>(); }
    // Walks the actions in a fixed order, so an expected list has to follow the same order:
    // restore, try again, start over, quit. A card with buttons for trying again and quitting
    // gives {TryAgain, Quit}. Needs a card in the scene.
    std::vector<Action> Offered() const {
        std::vector<Action> shown;
        for (Action a : {Action::RestoreBackup, Action::TryAgain, Action::StartOver, Action::Quit}) {
            if (Card()->ButtonFor(a) != nullptr) shown.push_back(a);
        }
        return shown;
    }
    void Choose(Action action) {
        Node* button = Card()->ButtonFor(action);
        ASSERT_NE(button, nullptr);
        Tap(button);
    }
    // Null as long as no save controller exists, so a test can assert on the result instead of
    // crashing.
    Player* LoadedPlayer() const {
        SaveController* save = SaveController::Instance();
        return save != nullptr ? save->Player() : nullptr;
    }

    std::unique_ptr<Balance> balance;
    int locationLoads = 0;
    // The second connection that holds the write lock, or null when nothing is locked.
    sqlite3* locker = nullptr;
};

// One row of the table. The name becomes part of the test's name, so it is unique and made of
// letters and digits.
struct CardCase {
    const char* name;
    std::function<void(SaveCardTest&)> setUp;
    const char* heading;
    std::vector<std::string> says;      // parts of the body
    const char* neverSays;              // a claim that would be untrue here, or none
    std::vector<Action> offers;
};

// Adds the parameter to the fixture. The row's setup receives this same object as a SaveCardTest,
// so what it stores or locks is what TearDown clears away.
class SaveCardCauseTest : public SaveCardTest, public ::testing::WithParamInterface<CardCase> {};

// The two assertions on the card come before its texts are read, since a missing card would be a
// null pointer. The body is matched in parts, so its wording may change around them.
TEST_P(SaveCardCauseTest, SaysWhatHappenedAndOffersWhatFits) {
    const CardCase& c = GetParam();
    c.setUp(*this);
    StartGame();
    ASSERT_NE(Card(), nullptr);
    ASSERT_TRUE(Card()->IsShown());
    EXPECT_EQ(Card()->HeadingText(), c.heading);
    const std::string body = Card()->BodyText();
    for (const std::string& part : c.says) {
        const std::string expected = part == "<file>" ? File().string() : part;
        EXPECT_NE(body.find(expected), std::string::npos) << "missing \"" << expected << "\" in: " << body;
    }
    if (c.neverSays != nullptr) {
        EXPECT_EQ(body.find(c.neverSays), std::string::npos) << body;
    }
    // Compares whole lists, so a button too many fails just as a missing one does.
    EXPECT_EQ(Offered(), c.offers);
    // The village must not have opened behind the card.
    EXPECT_EQ(locationLoads, 0);
}

// Both lists keep the order in which Offered looks for the buttons.
const std::vector<Action> SaveItselfBroken = {Action::TryAgain, Action::StartOver, Action::Quit};
// Without starting over: here the trouble lies in the lock or the folder, and a fresh start would
// cost the player a save that may be good.
const std::vector<Action> NothingWrongWithTheSave = {Action::TryAgain, Action::Quit};

INSTANTIATE_TEST_SUITE_P(
    Causes, SaveCardCauseTest,
    ::testing::Values(
        CardCase{"TextThatIsNoPlayer", [](SaveCardTest& t) { t.Put("{\"Guid\": 12, broken"); },
                 "We couldn't open your save", {"could not be read", "<file>", "untouched"}, nullptr,
                 SaveItselfBroken},
        CardCase{"AnUnknownType",
                 [](SaveCardTest& t) {
                     // A normal save comes first, so that there is a row for the statement below
                     // to change. The text stays valid and only its type becomes one the store
                     // does not know.
                     t.Put("{}");
                     t.Sql("UPDATE prefs SET type = 'blob' WHERE key = 'player'");
                     PrefsStore::Shared().Reopen();
                 },
                 "We couldn't open your save", {"could not be read", "<file>"}, nullptr, SaveItselfBroken},
        CardCase{"WithABackup",
                 [](SaveCardTest& t) {
                     // The backup is written while the store is in order; the broken text then
                     // becomes the current save. This is the row that expects a restore button.
                     t.PutBackup(PlayerIn("g-b", "village_2", 4), 1'699'999'000, "village_2", 4);
                     t.Put("{broken");
                 },
                 "We couldn't open your save", {"untouched"}, nullptr,
                 {Action::RestoreBackup, Action::TryAgain, Action::StartOver, Action::Quit}},
        CardCase{"FarTooLarge",
                 [](SaveCardTest& t) { t.Put(ManyStats(PrefsSaveConnector::MaxPlayerBytes + (1 << 20))); },
                 "We couldn't open your save", {"17 MB", "far larger than any real village", "<file>"}, nullptr,
                 SaveItselfBroken},
        CardCase{"AFileThatIsNotADatabase",
                 [](SaveCardTest& t) {
                     // Overwrites the whole database file with plain text. Reopen then makes the
                     // store meet the new contents instead of going on with what it had open.
                     test::WriteBytes(t.File(), "just some text, not a database at all");
                     PrefsStore::Shared().Reopen();
                 },
                 "Your save file is damaged", {"<file>", "left untouched", "moves it aside"}, nullptr,
                 SaveItselfBroken},
        CardCase{"InUseByAnotherProgram",
                 [](SaveCardTest& t) {
                     // Stored before the lock is taken, because the lock would keep this write out
                     // as well.
                     t.Put(PlayerIn("g-l", "village_1", 1));
                     t.HoldLock();
                 },
                 "Your save is in use", {"<file>", "second copy of the game", "not changed"}, "untouched",
                 NothingWrongWithTheSave},
        CardCase{"NoDataFolder",
                 [](SaveCardTest&) { PrefsStore::SetShared(std::make_shared<PrefsStore>(std::filesystem::path())); },
                 "There is nowhere to save", {"no home folder"}, "untouched", NothingWrongWithTheSave},
        CardCase{"AFolderThatCannotBeMade",
                 [](SaveCardTest& t) {
                     // An ordinary file stands where the path needs a folder, so no folder can be
                     // made there, whatever rights the user has.
                     test::WriteBytes(t.Folder() / "blocker", "a file where the folder should be");
                     PrefsStore::SetShared(std::make_shared<PrefsStore>(t.Folder() / "blocker" / PrefsStore::FileName));
                 },
                 "There is nowhere to save", {"blocker", "no save in it yet"}, "untouched", NothingWrongWithTheSave}),
    [](const ::testing::TestParamInfo<CardCase>& info) { return std::string(info.param.name); });

// Runs in a child process that has given up root's right to write any file.
[[noreturn]] void ReadOnlyCard(const std::function<SaveErrorCard*()>& card, const std::function<void()>& start) {
    // Each check leaves with its own code, 3 to 8, so a failed run tells which one it was. _Exit
    // skips destructors and exit handlers, so the child does not clear up things the parent still
    // uses.
    if (!test::DropFileOverrides()) std::_Exit(3);
    // File rights are checked when a file is opened. A connection from before the rights were
    // dropped could still write, so the store has to open the file again.
    PrefsStore::Shared().Reopen();
    start();
    SaveErrorCard* shown = card();
    if (shown == nullptr || !shown->IsShown()) std::_Exit(4);
    if (shown->HeadingText() != "Your save cannot be written") std::_Exit(5);
    if (shown->BodyText().find("reads fine") == std::string::npos) std::_Exit(6);
    // The save itself reads well, so the card must not offer to replace it.
    if (shown->ButtonFor(SaveErrorCard::Action::StartOver) != nullptr) std::_Exit(7);
    if (shown->ButtonFor(SaveErrorCard::Action::TryAgain) == nullptr) std::_Exit(8);
    std::_Exit(0);
}

// The start-up runs in a child, because giving up the right to write cannot be allowed to affect
// the tests that follow. The parent then checks that the stored text is still the one it put
// there.
TEST_F(SaveCardTest, ASaveThatReadsButCannotBeWrittenSaysSoInsteadOfStarting) {
    CV_NEEDS_CHILD_PROCESS();
    Put(PlayerIn("g-ro", "village_1", 2));
    ASSERT_EQ(chmod(File().c_str(), 0444), 0);
#if GTEST_HAS_DEATH_TEST
    // The lambdas lend the free function two protected members of the fixture.
    EXPECT_EXIT(ReadOnlyCard([this] { return Card(); }, [this] { StartGame(); }),
                ::testing::ExitedWithCode(0), "");
#endif
    ASSERT_EQ(chmod(File().c_str(), 0644), 0);
    EXPECT_EQ(StoredText(), PlayerIn("g-ro", "village_1", 2));
}

// The save is stored before the lock is taken and is good throughout. Trying again has to read it
// anew in the same run, without a second StartGame.
TEST_F(SaveCardTest, TryAgainStartsTheGameOnceTheCauseIsGone) {
    Put(PlayerIn("g-again", "village_2", 3));
    HoldLock();
    StartGame();
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->HeadingText(), "Your save is in use");
    ReleaseLock();
    Choose(Action::TryAgain);
    ASSERT_TRUE(StepUntil([&] { return locationLoads > 0; }, 3.0));
    ASSERT_NE(LoadedPlayer(), nullptr);
    EXPECT_EQ(LoadedPlayer()->Guid, "g-again");
}

// The two backups lie 9,000 seconds apart, and their different Guids show which one was loaded.
TEST_F(SaveCardTest, RestoringTheLatestBackupStartsTheGameOnItAndKeepsTheUnreadableSave) {
    PutBackup(PlayerIn("g-older", "village_1", 2), 1'699'990'000, "village_1", 2);
    PutBackup(PlayerIn("g-newest", "village_2", 5), 1'699'999'000, "village_2", 5);
    Put("{\"Guid\": broken");
    StartGame();
    ASSERT_NE(Card(), nullptr);
    Choose(Action::RestoreBackup);
    ASSERT_TRUE(StepUntil([&] { return locationLoads > 0; }, 3.0));
    ASSERT_NE(LoadedPlayer(), nullptr);
    EXPECT_EQ(LoadedPlayer()->Guid, "g-newest");
    bool kept = false;
    // Looks for the old text in each file of the folder, so the test does not depend on the name
    // given to the copy.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        kept = kept || test::ReadBytes(entry.path()) == "{\"Guid\": broken";
    }
    EXPECT_TRUE(kept) << "the save that could not be read is kept as a file";
}

// Covers both answers to the question: going back leaves the stored text as it was, and going on
// replaces it but leaves a copy.
TEST_F(SaveCardTest, StartingOverAsksFirstAndKeepsTheUnreadableSave) {
    Put("{\"Guid\": broken");
    // A setting besides the player, saved to show below that starting over removes it too, as the
    // question warns.
    PrefsStore::Shared().SetString("localizatorForceLanguage", "1");
    ASSERT_TRUE(PrefsStore::Shared().Save());
    StartGame();
    ASSERT_NE(Card(), nullptr);

    Choose(Action::StartOver);
    ASSERT_TRUE(Card()->IsConfirming());
    EXPECT_EQ(Card()->HeadingText(), "Start over?");
    EXPECT_NE(Card()->BodyText().find("kept as a copy"), std::string::npos) << Card()->BodyText();
    EXPECT_NE(Card()->BodyText().find("language choice"), std::string::npos) << Card()->BodyText();
    // "Keep my save" goes back, changing nothing.
    Tap(Card()->KeepButton());
    EXPECT_FALSE(Card()->IsConfirming());
    // Half a second gives a reset started by mistake the time to show in the stored text.
    StepFor(0.5);
    EXPECT_EQ(StoredText(), "{\"Guid\": broken");

    Choose(Action::StartOver);
    Choose(Action::StartOver);  // the confirmation's own button
    ASSERT_TRUE(StepUntil([&] { return locationLoads > 0; }, 3.0));
    ASSERT_NE(LoadedPlayer(), nullptr);
    // A Guid in its usual written form has 32 hex digits and 4 hyphens, 36 characters in all.
    EXPECT_EQ(LoadedPlayer()->Guid.size(), 36u) << "a brand-new player";
    EXPECT_EQ(StoredKeyCount({"localizatorForceLanguage"}), 0u);
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        kept = kept || test::ReadBytes(entry.path()) == "{\"Guid\": broken";
    }
    EXPECT_TRUE(kept);
}

TEST_F(SaveCardTest, QuitQuits) {
    Put("{broken");
    int quits = 0;
    // Counts instead of ending the test program. It refers to a local variable, which is why
    // TearDown takes the handler away.
    Initializer::SetQuitHandler([&] { ++quits; });
    StartGame();
    Choose(Action::Quit);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(StoredText(), "{broken");
}

}  // namespace
}  // namespace cv::test
