// The single-instance convention: where an instance comes from, what it logs, and how it goes.
#include "shell/singleton_behaviour.h"

#include <gtest/gtest.h>

#include "shell/data_singleton.h"
#include "shell_test_support.h"

namespace cv::test {

// Overrides nothing, so it shows the default behaviour: the tests below see its instance moved to
// the kept scene and surviving scene loads.
class Hearth : public SingletonBehaviour<Hearth> {};

// The opposite case to Hearth: answering true here leaves the instance in the scene that made it,
// so it goes when that scene does.
class Lantern : public SingletonBehaviour<Lantern> {
  public:
    bool Destroyable() const override { return true; }
};

class Kiln : public SingletonBehaviour<Kiln> {
  public:
    // Starts at 0, so a 42 seen later can only have been set by the template's builder.
    int wokenAs = 0;  // set by the template that makes it
};

// A plain struct with no node or component behind it, held through DataSingleton instead of
// SingletonBehaviour.
struct Almanac {
    int pages = 0;
};

namespace {

// Compares the whole text of each logged line, so a test can tell a message logged once from one
// logged again by a second call.
int CountLines(const std::string& text) {
    int n = 0;
    for (const LogLine& line : Log::History()) n += line.Text == text ? 1 : 0;
    return n;
}

}  // namespace

using SingletonTest = ShellWorld;

// Covers both separators, "::" and ".", which become "/" in an asset path. A name without a
// separator is its own short name.
TEST(TypeNameTest, ShortNameAndAssetPathComeFromTheQualifiedName) {
    EXPECT_EQ(TypeName<Hearth>(), "cv::test::Hearth");
    EXPECT_EQ(ShortTypeName<Hearth>(), "Hearth");
    EXPECT_EQ(AssetPathOf<Hearth>(), "cv/test/Hearth");
    EXPECT_EQ(AssetPathOfTypeName("Tovrik.Helpers.Pool"), "Tovrik/Helpers/Pool");
    EXPECT_EQ(ShortTypeName(std::string_view("Plain")), "Plain");
}

TEST_F(SingletonTest, MadeFromScratchWhenNothingElseExists) {
    std::vector<Hearth*> changes;
    // The callback writes to a local vector while the event belongs to the class, so it has to be
    // unsubscribed before the test returns.
    auto handle = Hearth::OnInstanceChanged.Subscribe([&](Hearth* h) { changes.push_back(h); });

    Hearth* made = Hearth::Instance();

    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(Hearth::IsInstanced());
    EXPECT_EQ(made->node()->Name(), "Hearth");
    EXPECT_TRUE(SceneManager::Main().IsKept(made->node()));
    EXPECT_EQ(CountLines("Hearth instanced from scratch."), 1);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], made);
    // Asking again makes nothing new.
    EXPECT_EQ(Hearth::Instance(), made);
    EXPECT_EQ(CountLines("Hearth instanced from scratch."), 1);
    Hearth::OnInstanceChanged.Unsubscribe(handle);
}

TEST_F(SingletonTest, AnObjectInTheLoadedSceneIsTakenAndKept) {
    std::vector<Hearth*> placed;
    // The builder runs on each load of "Village", so placed gains one pointer per load. After the
    // second load only placed[0] and the count are used, because the second copy is destroyed.
    SceneManager::Main().Register(
        "Village", [&](Scene& s) { placed.push_back(s.CreateNode("Fireplace")->AddComponent<Hearth>()); });
    SceneManager::Main().LoadScene("Village");
    // Carries out the requested load at once; the second load further down goes through Step()
    // instead.
    SceneManager::Main().LoadPendingNow();
    ASSERT_EQ(placed.size(), 1u);

    // Woken first, it is the instance and moves to the kept scene.
    EXPECT_EQ(Hearth::Instance(), placed[0]);
    EXPECT_TRUE(SceneManager::Main().IsKept(placed[0]->node()));
    EXPECT_FALSE(Log::Contains("instanced from"));

    // It outlives the scene it came with; the copy the scene brings the next time goes.
    SceneManager::Main().LoadScene("Village");
    Step();
    Step();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(Hearth::Instance(), placed[0]);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Hearth instance duplication."));
    EXPECT_EQ(SceneManager::Main().FindObjectsOfType<Hearth>().size(), 1u);
}

TEST_F(SingletonTest, AnObjectFoundByTheLookupTakesTheShortName) {
    // Found while it is not the instance (it was forgotten), it becomes the instance again.
    SceneManager::Main().Register("Village",
                                  [](Scene& s) { s.CreateNode("Fireplace")->AddComponent<Hearth>(); });
    SceneManager::Main().LoadScene("Village");
    SceneManager::Main().LoadPendingNow();
    // Clears the instance but leaves the object in the scene, so the next Instance() has to find
    // it by lookup instead of returning a remembered pointer.
    Hearth::ForgetInstance();
    Hearth* found = Hearth::Instance();
    ASSERT_NE(found, nullptr);
    // The node was created as "Fireplace", so this name shows that the lookup renamed it.
    EXPECT_EQ(found->node()->Name(), "Hearth");
    EXPECT_FALSE(Log::Contains("instanced from"));
}

TEST_F(SingletonTest, MadeFromTheTemplateAtItsAssetPath) {
    int built = 0;
    // The key is the asset path derived from cv::test::Kiln; under another key the lookup would
    // not find this builder.
    Templates::Register("cv/test/Kiln", [&](Node*) {
        ++built;
        Node* root = SceneManager::Main().KeptScene().CreateNode("KilnPrefab");
        // The component sits on a child of the template's root, not on the root itself, so that
        // the Parent() check below proves something.
        root->CreateChild("Fire")->AddComponent<Kiln>()->wokenAs = 42;
        return root;
    });

    Kiln* made = Kiln::Instance();

    ASSERT_NE(made, nullptr);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(made->wokenAs, 42);
    EXPECT_EQ(made->node()->Name(), "Kiln");
    EXPECT_EQ(made->node()->Parent(), nullptr) << "detached from the template's root to be kept";
    EXPECT_EQ(CountLines("Kiln instanced from resource."), 1);
    EXPECT_FALSE(Log::Contains("Kiln instanced from scratch."));
}

TEST_F(SingletonTest, ASecondOneWarnsAndDestroysItself) {
    Hearth* first = Hearth::Instance();
    Node* other = SceneManager::Main().KeptScene().CreateNode("Another");
    // Adding the component is enough to trigger the duplicate check; nobody has to ask for
    // Instance().
    other->AddComponent<Hearth>();

    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Hearth instance duplication."));
    EXPECT_TRUE(other->IsDestroyed());
    // The node is marked destroyed at once, as checked above; its absence from the scene is
    // checked only after a step.
    Step();
    EXPECT_EQ(Hearth::Instance(), first);
    EXPECT_EQ(SceneManager::Main().KeptScene().Find("Another"), nullptr);
}

TEST_F(SingletonTest, ADestroyableInstanceStaysInItsSceneAndGoesWithIt) {
    SceneManager::Main().Register("Village", [](Scene& s) { s.CreateNode("Lamp")->AddComponent<Lantern>(); });
    SceneManager::Main().Register("Mine", [](Scene&) {});
    SceneManager::Main().LoadScene("Village");
    SceneManager::Main().LoadPendingNow();
    Lantern* lamp = Lantern::Instance();
    ASSERT_NE(lamp, nullptr);
    EXPECT_FALSE(SceneManager::Main().IsKept(lamp->node()));

    std::vector<Lantern*> changes;
    // Subscribed after the instance exists, so the single recorded change is the loss, reported as
    // nullptr.
    auto handle = Lantern::OnInstanceChanged.Subscribe([&](Lantern* l) { changes.push_back(l); });
    SceneManager::Main().LoadScene("Mine");
    Step();

    EXPECT_FALSE(Lantern::IsInstanced());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], nullptr);
    Lantern::OnInstanceChanged.Unsubscribe(handle);
}

TEST_F(SingletonTest, WhileQuittingOnlyExistingInstancesAreHanded) {
    Hearth* live = Hearth::Instance();
    // Set after Hearth exists and before Lantern is first asked for, so one flag shows both
    // outcomes: the live instance is returned, the other request gets nullptr and an error.
    SingletonUtility::MarkApplicationQuit();
    EXPECT_EQ(Hearth::Instance(), live);

    EXPECT_EQ(Lantern::Instance(), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Lantern cannot be instanced."));
    EXPECT_FALSE(Log::Contains("Lantern instanced from"));
}

TEST_F(SingletonTest, DataSingletonLoadsOnceAndReportsAMissingAsset) {
    using Book = DataSingleton<Almanac>;
    int loads = 0;
    std::vector<Almanac*> changes;
    auto handle = Book::OnInstanceChanged.Subscribe([&](Almanac* a) { changes.push_back(a); });
    Book::Loader = [&](const std::string& path) -> std::shared_ptr<Almanac> {
        ++loads;
        // Any other path yields nothing, so the successful load below also proves which path was
        // asked for.
        if (path != "cv/test/Almanac") return nullptr;
        auto a = std::make_shared<Almanac>();
        a->pages = 12;
        return a;
    };

    Almanac* loaded = Book::Instance();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->pages, 12);
    EXPECT_EQ(Book::Instance(), loaded);
    EXPECT_EQ(loads, 1);
    ASSERT_EQ(changes.size(), 1u);

    // Drops the loaded object so that the next Instance() must go to the loader again.
    Book::SetInstance(nullptr);
    Book::Loader = [&](const std::string&) -> std::shared_ptr<Almanac> {
        ++loads;
        return nullptr;
    };
    EXPECT_EQ(Book::Instance(), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Almanac cannot be instanced."));

    Log::ClearHistory();
    SingletonUtility::MarkApplicationQuit();
    // The failing loader is still set, so an attempted load while quitting would raise this count.
    const int before = loads;
    EXPECT_EQ(Book::Instance(), nullptr);
    EXPECT_EQ(loads, before) << "nothing is loaded while quitting";
    // Loader and the subscription both refer to locals of this test, so both are released before
    // it returns.
    Book::Loader = nullptr;
    Book::OnInstanceChanged.Unsubscribe(handle);
}

}  // namespace cv::test
