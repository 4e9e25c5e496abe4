// Walking cats: spawning at waypoints, walking, pausing, leaving, and staying put.
#include <gtest/gtest.h>

#include "engine/draw/sprite_renderer.h"
#include "engine/scene/animator.h"
#include "shell/shell_test_support.h"
#include "village/widgets/unit_view.h"
#include "village/widgets/units_parent_singleton.h"
#include "village/widgets/waypoint_view.h"

namespace cv::test {
namespace {

// Drives cats and waypoints through simulated time to check spawning, walking, pausing and
// removal. SetUp registers a cat template under a name and builds a scene with a world root and
// the holder that spawned cats are placed under. Tests lay out waypoints, link them with AddNext,
// then either place a cat by hand or let a waypoint spawn one from the template. The outcome is
// read from positions, animator flags and the number of cats found.
class CatsTest : public ShellWorld {
  protected:
    void SetUp() override {
        ShellWorld::SetUp();
        // Spawning waypoints refer to this template by name. It sets no start waypoint, because
        // the waypoint that spawns the cat provides it.
        Templates::Register("Test/Cat", [](Node* parent) {
            Node* cat = parent->CreateChild("Cat");
            auto* sprite = cat->AddComponent<SpriteRenderer>();
            sprite->SetIcon("hero");
            auto* animator = cat->AddComponent<Animator>();
            auto* unit = cat->AddComponent<UnitView>();
            unit->SetSpeed(2.0f);
            unit->SetAnimator(animator);
            unit->SetPicture(sprite);
            return cat;
        });
        SceneManager::Main().Register("Village", [this](Scene& s) {
            world = s.CreateNode("World");
            holder = world->CreateChild("Cats")->AddComponent<UnitsParentSingleton>();
        });
        SceneManager::Main().LoadScene("Village");
        SceneManager::Main().LoadPendingNow();
    }

    // The delay is the pause in seconds a cat makes here before walking on. Needs the world node,
    // so it can be called only after SetUp.
    WaypointView* Waypoint(const char* name, Vec2 at, float delay = 1.0f) {
        Node* n = world->CreateChild(name);
        n->SetLocalPosition({at.x, at.y, 0.0f});
        auto* w = n->AddComponent<WaypointView>();
        w->SetDelay(delay);
        return w;
    }

    // A cat placed by hand (not spawned) starting at a waypoint.
    UnitView* CatAt(WaypointView* start, float speed = 2.0f) {
        Node* cat = holder->node()->CreateChild("Cat");
        cat->AddComponent<SpriteRenderer>()->SetIcon("hero");
        auto* animator = cat->AddComponent<Animator>();
        auto* unit = cat->AddComponent<UnitView>();
        unit->SetSpeed(speed);
        unit->SetAnimator(animator);
        // Set before the first Step, since the cat takes its place at the start waypoint in its
        // first frame.
        unit->SetStartWaypoint(start);
        return unit;
    }

    // Searches the scene, so it finds cats placed by hand as well as spawned ones, whichever node
    // they hang under.
    std::vector<UnitView*> Cats() const { return SceneManager::Main().FindObjectsOfType<UnitView>(); }

    Node* world = nullptr;
    UnitsParentSingleton* holder = nullptr;
};

// The 0.5 s pause is long over after 5 s, yet the only link leads to a hidden waypoint. The cat
// then has no current waypoint and stands idle; it is not removed, because this waypoint is not
// final.
TEST_F(CatsTest, ACatWithNoShownNextWaypointStaysWhereItIs) {
    WaypointView* here = Waypoint("Here", {1.0f, 2.0f}, 0.5f);
    WaypointView* hidden = Waypoint("Hidden", {4.0f, 2.0f});
    here->AddNext(hidden);
    hidden->node()->SetActive(false);
    UnitView* cat = CatAt(here);

    StepFor(5.0);
    EXPECT_EQ(cat->node()->Position().xy(), (Vec2{1.0f, 2.0f}));
    EXPECT_EQ(cat->WalkDirection(), 0);
    EXPECT_FALSE(cat->GetComponent<Animator>()->GetBool("walking"));
    EXPECT_EQ(cat->CurrentWaypoint(), nullptr);
    EXPECT_FALSE(cat->IsDestroyed());
}

TEST_F(CatsTest, GetNextChoosesOnlyAmongShownWaypoints) {
    WaypointView* from = Waypoint("From", {0.0f, 0.0f});
    WaypointView* a = Waypoint("A", {1.0f, 0.0f});
    WaypointView* b = Waypoint("B", {2.0f, 0.0f});
    WaypointView* c = Waypoint("C", {3.0f, 0.0f});
    from->AddNext(a);
    from->AddNext(b);
    from->AddNext(c);
    // Hidden after it was linked, so GetNext has to test visibility when it chooses, not when the
    // link is made.
    b->node()->SetActive(false);
    int seenA = 0, seenC = 0;
    for (int i = 0; i < 200; ++i) {
        WaypointView* next = from->GetNext();
        ASSERT_TRUE(next == a || next == c);
        (next == a ? seenA : seenC)++;
    }
    // With two candidates about 100 of the 200 draws go to each, so a floor of 50 is far below
    // chance variation but still catches a lopsided choice.
    EXPECT_GT(seenA, 50);
    EXPECT_GT(seenC, 50);
    // A destroyed waypoint that is still linked must be passed over like a hidden one. With B and
    // C hidden as well, nothing is left to choose.
    a->node()->Destroy();
    c->node()->SetActive(false);
    Step();
    EXPECT_EQ(from->GetNext(), nullptr);
}

TEST_F(CatsTest, ACatWalksPausesAndLeavesAtTheFinalWaypoint) {
    WaypointView* start = Waypoint("Start", {0.0f, 1.0f}, 0.5f);
    WaypointView* right = Waypoint("Right", {4.0f, 1.0f}, 1.0f);
    WaypointView* exit = Waypoint("Exit", {2.0f, 3.0f});
    exit->SetFinal(true);
    start->AddNext(right);
    right->AddNext(exit);
    UnitView* cat = CatAt(start);
    // This handle turns false once the node is destroyed, so it can be tested at the end, when the
    // cat pointer may no longer be used.
    Ref<Node> catNode(cat->node());
    Animator* animator = cat->GetComponent<Animator>();

    Step();  // starts at its waypoint, arrives at once and pauses there
    EXPECT_EQ(cat->node()->Position().xy(), (Vec2{0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(cat->node()->Position().z, 1.0f) << "depth follows height";
    StepFor(0.4);
    EXPECT_FALSE(animator->GetBool("walking"));

    // Walking right at 2 units a second: 4 units take 2 s.
    StepFor(0.3);
    EXPECT_EQ(cat->WalkDirection(), 1);
    EXPECT_TRUE(animator->GetBool("walking"));
    EXPECT_TRUE(cat->GetComponent<SpriteRenderer>() != nullptr);
    StepFor(2.0);
    // It stops once within 0.1 units, never past the waypoint.
    EXPECT_LE(cat->node()->Position().x, 4.0f);
    EXPECT_GT(cat->node()->Position().x, 3.9f);
    // Paused at Right, then walks up and to the left to the exit.
    StepFor(1.0);
    EXPECT_EQ(cat->WalkDirection(), -1);
    // Depth must follow height during the diagonal walk too, not just on arrival.
    EXPECT_FLOAT_EQ(cat->node()->Position().z, cat->node()->Position().y);
    // The exit is about 2.8 units away, some 1.4 s at speed 2, so 2 s more are enough to reach it.
    StepFor(2.0);
    EXPECT_FALSE(catNode) << "a final waypoint removes the cat";
}

TEST_F(CatsTest, SpawningStartsAtOnceAndRepeatsAfterTheSpawnDelay) {
    WaypointView* gate = Waypoint("Gate", {-3.0f, 0.0f});
    gate->AddSpawnUnit("Test/Cat");
    // Equal least and greatest delays make the interval exactly 2 s, so the second cat can be
    // timed.
    gate->SetSpawnDelay({2.0f, 2.0f});

    Step();
    ASSERT_EQ(Cats().size(), 1u) << "the first cat comes at once";
    EXPECT_EQ(Cats()[0]->node()->Parent(), holder->node());
    EXPECT_EQ(Cats()[0]->StartWaypoint(), gate);
    // The position is read one frame after the spawn, once the new cat has had a frame of its own.
    Step();
    EXPECT_EQ(Cats()[0]->node()->Position().xy(), (Vec2{-3.0f, 0.0f}));

    StepFor(1.9);
    EXPECT_EQ(Cats().size(), 1u);
    StepFor(0.15);
    EXPECT_EQ(Cats().size(), 2u);
}

TEST_F(CatsTest, SpawnDelaysFallBetweenTheLeastAndGreatest) {
    WaypointView* gate = Waypoint("Gate", {0.0f, 0.0f});
    gate->AddSpawnUnit("Test/Cat");
    gate->SetSpawnDelay({1.0f, 3.0f});
    std::vector<double> spawnedAt;
    std::size_t seen = 0;
    while (Time::time < 60.0) {
        Step(0.05f);
        // The gate has no next waypoint and is not final, so cats pile up under the holder and a
        // rise in the child count marks a spawn. The least delay of 1 s keeps two spawns out of
        // one 0.05 s frame.
        const std::size_t now = holder->node()->ChildCount();
        if (now > seen) spawnedAt.push_back(Time::time);
        seen = now;
    }
    // Even at the longest delay 60 s hold about 20 spawns, so 15 leaves a margin.
    ASSERT_GE(spawnedAt.size(), 15u);
    double shortest = 99.0, longest = 0.0;
    for (std::size_t i = 1; i < spawnedAt.size(); ++i) {
        const double gap = spawnedAt[i] - spawnedAt[i - 1];
        shortest = std::min(shortest, gap);
        longest = std::max(longest, gap);
    }
    EXPECT_GE(shortest, 1.0 - 1e-4);
    // A spawn waits for the first frame after its delay has run out, so a gap can exceed the
    // greatest delay by one frame.
    EXPECT_LE(longest, 3.0 + 0.05 + 1e-4);
    EXPECT_GT(longest - shortest, 0.5) << "the delays vary";
}

TEST_F(CatsTest, NoHolderNoCats) {
    // From here on the holder member points to a destroyed object, so this test must not use it
    // again.
    holder->node()->Destroy();
    Step();
    ASSERT_EQ(UnitsParentSingleton::Instance(), nullptr);
    WaypointView* gate = Waypoint("Gate", {0.0f, 0.0f});
    gate->AddSpawnUnit("Test/Cat");
    StepFor(3.0);
    EXPECT_TRUE(Cats().empty());
    // A holder appearing later gets a cat at once.
    world->CreateChild("Cats")->AddComponent<UnitsParentSingleton>();
    Step();
    // Just one cat: the spawns missed during the 3 s without a holder are not made up.
    EXPECT_EQ(Cats().size(), 1u);
}

}  // namespace
}  // namespace cv::test
