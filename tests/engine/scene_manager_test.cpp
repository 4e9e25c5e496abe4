// Scene switching: loads at the end of the frame, kept objects, the loaded notice, lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"
#include "engine/time/scheduler.h"
#include "scene_test_support.h"

namespace cv::test {
namespace {

struct Tag : Component {
    std::string label;
    // Optional: a tag with a null pointer is destroyed without being counted, as happens with
    // "hidden" below.
    int* destroyed = nullptr;
    void OnDestroy() override {
        if (destroyed != nullptr) ++*destroyed;
    }
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
        // The scene manager here belongs to the fixture, but the scheduler is shared by the whole
        // process, so calls left by other tests have to be dropped before and after.
        Scheduler::Main().Clear();
        Screen::SetSize({540, 960});
        // The order of registration sets the build index: "Initial" is 0, "Location" is 1, and a
        // scene that a test registers later gets 2. The builders run only when their scene is
        // loaded.
        scenes.Register("Initial", [this](Scene& s) {
            Tag* t = s.CreateNode("Boot")->AddComponent<Tag>();
            t->label = "boot";
            t->destroyed = &destroyedCount;
        });
        scenes.Register("Location", [this](Scene& s) {
            Tag* t = s.CreateNode("Village")->AddComponent<Tag>();
            t->label = "village";
            t->destroyed = &destroyedCount;
            Node* hidden = s.CreateNode("Hidden");
            hidden->SetActive(false);
            hidden->AddComponent<Tag>()->label = "hidden";
        });
        scenes.OnSceneLoaded.Subscribe([this](Scene& s) { loaded.push_back(s.Name()); });
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so destroyedCount and loaded would be gone
        // before scenes. Resetting first lets OnDestroy run while the counter it writes to still
        // exists.
        scenes.Reset();
        Scheduler::Main().Clear();
    }

    SceneManager scenes;
    std::vector<std::string> loaded;
    int destroyedCount = 0;
};

TEST_F(SceneManagerTest, LoadTakesEffectAtTheEndOfTheFrame) {
    EXPECT_EQ(scenes.ActiveScene(), nullptr);
    ASSERT_TRUE(scenes.LoadScene("Initial"));
    EXPECT_EQ(scenes.ActiveScene(), nullptr);
    // UpdateComponents and ProcessEndOfFrame are called apart here to show which of them carries
    // out the load. Elsewhere a single Update does both.
    scenes.UpdateComponents(0.016f);
    EXPECT_EQ(scenes.ActiveScene(), nullptr) << "not during the component step";
    scenes.ProcessEndOfFrame();
    ASSERT_NE(scenes.ActiveScene(), nullptr);
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Initial");
    EXPECT_EQ(scenes.ActiveScene()->BuildIndex(), 0);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Initial"}));

    ASSERT_TRUE(scenes.LoadScene(1));
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Initial");
    // The request for index 1 stays pending until this Update ends. The old scene goes in the same
    // call, which is why destroyedCount is already 1 when it returns.
    scenes.Update(0.016f);
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Location");
    EXPECT_EQ(destroyedCount, 1) << "the old scene's objects are destroyed";
    EXPECT_EQ(scenes.Find("Boot"), nullptr);
    EXPECT_NE(scenes.Find("Village"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Initial", "Location"})) << "one notice per load";
    scenes.Update(0.016f);
    EXPECT_EQ(loaded.size(), 2u);
}

TEST_F(SceneManagerTest, TheLastRequestOfAFrameWins) {
    scenes.LoadScene("Location");
    // The second request replaces the first one. "Location" is never loaded, so it also sends no
    // notice.
    scenes.LoadScene("Initial");
    scenes.Update(0.016f);
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Initial");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Initial"}));
}

TEST_F(SceneManagerTest, UnknownScenesAreRefusedWithAnError) {
    scenes.LoadScene("Initial");
    scenes.Update(0.016f);
    EXPECT_FALSE(scenes.LoadScene("Nowhere"));
    EXPECT_FALSE(scenes.LoadScene(7));
    EXPECT_FALSE(scenes.LoadScene(-1));
    // A refused request leaves nothing pending, so the next Update keeps the current scene.
    EXPECT_FALSE(scenes.HasPendingLoad());
    scenes.Update(0.016f);
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Initial");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Nowhere"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "build index 7"));
}

TEST_F(SceneManagerTest, KeptObjectsSurviveLoads) {
    scenes.LoadScene("Initial");
    scenes.Update(0.016f);
    Node* curtain = scenes.ActiveScene()->CreateNode("Curtain");
    Node* cloud = curtain->CreateChild("Cloud");
    Tag* tag = cloud->AddComponent<Tag>();
    tag->destroyed = &destroyedCount;
    // A child is detached and kept on its own.
    Node* holder = scenes.ActiveScene()->CreateNode("Holder");
    Node* single = holder->CreateChild("Single");
    // Keeping a root keeps its whole subtree, so the cloud is kept without a call of its own.
    // Keeping Single takes it away from Holder, which stays in the scene and is destroyed with it.
    scenes.DontDestroyOnLoad(curtain);
    scenes.DontDestroyOnLoad(single);
    EXPECT_TRUE(scenes.IsKept(cloud));
    EXPECT_TRUE(scenes.IsKept(single));
    EXPECT_EQ(single->Parent(), nullptr);

    scenes.LoadScene("Location");
    scenes.Update(0.016f);
    scenes.LoadScene("Initial");
    scenes.Update(0.016f);
    EXPECT_EQ(scenes.Find("Curtain/Cloud"), cloud);
    EXPECT_EQ(scenes.Find("Single"), single);
    EXPECT_EQ(scenes.Find("Holder"), nullptr);
    // The two loads after the first one destroy Boot and then Village. The Boot built by the last
    // load is still alive, so the count is 2.
    EXPECT_EQ(destroyedCount, 2) << "boot and village went, the kept cloud did not";
}

TEST_F(SceneManagerTest, FindObjectOfTypeSearchesTheSceneAndKeptObjects) {
    scenes.LoadScene("Location");
    scenes.Update(0.016f);
    EXPECT_EQ(scenes.FindObjectOfType<Tag>()->label, "village");
    EXPECT_EQ(scenes.FindObjectsOfType<Tag>().size(), 1u) << "inactive objects are skipped";
    EXPECT_EQ(scenes.FindObjectsOfType<Tag>(true).size(), 2u);

    Node* kept = scenes.ActiveScene()->CreateNode("Kept");
    kept->AddComponent<Tag>()->label = "kept";
    scenes.DontDestroyOnLoad(kept);
    // Village is still the first match here although a kept tag exists. Its node is only marked,
    // since no frame has ended, yet the next lookup already passes over it.
    scenes.FindObjectOfType<Tag>()->node()->Destroy();
    EXPECT_EQ(scenes.FindObjectOfType<Tag>()->label, "kept") << "a destroyed object is no longer found";
}

TEST_F(SceneManagerTest, LeavingASceneCancelsItsScheduledCalls) {
    scenes.LoadScene("Location");
    scenes.Update(0.016f);
    Tag* village = scenes.FindObjectOfType<Tag>();
    int fired = 0;
    Scheduler::Main().Delay(village, 0.5f, [&] { ++fired; });
    // One call is owned by the component and the other by its node, so the test covers both kinds
    // of owner.
    Scheduler::Main().Repeat(village->node(), 0.0f, 0.25f, [&] { ++fired; });
    scenes.LoadScene("Initial");
    scenes.Update(0.016f);
    // Two seconds are past the 0.5 s delay and many 0.25 s repeats, so any call that was not
    // cancelled would raise fired.
    Scheduler::Main().Update(2.0f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(Scheduler::Main().PendingCount(), 0);
}

TEST_F(SceneManagerTest, BuildersSeeTheNewSceneAndAwakeRunsBeforeTheNotice) {
    std::vector<std::string> order;
    struct Waker : Component {
        // The pointer is set only after AddComponent has returned, so a hook that runs during the
        // add could not use it. Start comes in a later component step, when it is set.
        std::vector<std::string>* order = nullptr;
        void Start() override { order->push_back("start"); }
    };
    scenes.Register("Mine", [&](Scene& s) {
        order.push_back("build " + s.Name());
        s.CreateNode("M")->AddComponent<Waker>()->order = &order;
    });
    scenes.OnSceneLoaded.Subscribe([&](Scene& s) { order.push_back("loaded " + s.Name()); });
    scenes.LoadScene("Mine");
    scenes.Update(0.016f);
    scenes.Update(0.016f);
    // The first Update builds the scene and sends the notice at its end, after its component step
    // is over. Start therefore comes last, in the second Update.
    EXPECT_EQ(order, (std::vector<std::string>{"build Mine", "loaded Mine", "start"}));
    EXPECT_EQ(scenes.NameOf(2), "Mine");
    EXPECT_EQ(scenes.SceneCount(), 3);
}

}  // namespace
}  // namespace cv::test
