// The node tree: hierarchy, transforms, lookups, component hooks and deferred destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/event_handlers.h"
#include "engine/scene/node.h"
#include "engine/time/routine.h"
#include "engine/time/scheduler.h"
#include "engine/time/tween.h"
#include "scene_test_support.h"

namespace cv::test {
namespace {

// Writes every hook it receives into a shared journal as "name.Hook".
class Journal : public Component {
public:
    // The log is passed through the constructor because Awake and OnEnable can run inside
    // AddComponent, before the caller gets the pointer and could set a field.
    Journal(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}

protected:
    void Awake() override { log->push_back(name + ".Awake"); }
    void OnEnable() override { log->push_back(name + ".OnEnable"); }
    void Start() override { log->push_back(name + ".Start"); }
    void Update(float) override { log->push_back(name + ".Update"); }
    void LateUpdate(float) override { log->push_back(name + ".LateUpdate"); }
    void OnDisable() override { log->push_back(name + ".OnDisable"); }
    void OnDestroy() override { log->push_back(name + ".OnDestroy"); }

private:
    // Not owned; it has to stay valid through OnDestroy, which also writes to it.
    std::vector<std::string>* log;
    std::string name;
};

class SceneTreeTest : public SceneFixture {
protected:
    // Outlives the scene, which the fixture tears down after the test body.
    std::vector<std::string> log;
};

TEST_F(SceneTreeTest, FindAndFindPathWalkTheTree) {
    Node* root = ActiveScene().CreateNode("Root");
    Node* panel = root->CreateChild("Panel");
    Node* title = panel->CreateChild("Title");
    Node* label = title->CreateChild("Label");
    Node* other = root->CreateChild("Other");
    Node* deepLabel = other->CreateChild("Deep")->CreateChild("Label");

    struct Case {
        const char* path;
        Node* expected;
    };
    // FindPath takes one level of children per segment, so "Title" alone is not found under Root.
    // Empty segments are skipped: "Panel//Title/" means the same as "Panel/Title".
    const Case cases[] = {
        {"Panel", panel},           {"Panel/Title", title}, {"Panel/Title/Label", label},
        {"Panel//Title/", title},   {"Title", nullptr},     {"Panel/Missing", nullptr},
        {"Other/Deep/Label", deepLabel},
    };
    for (const Case& c : cases) EXPECT_EQ(root->FindPath(c.path), c.expected) << c.path;
    // Find is depth first over descendants: the Label under Panel comes before the one under Other.
    EXPECT_EQ(root->Find("Label"), label);
    EXPECT_EQ(root->Find("Deep"), other->GetChild(0));
    EXPECT_EQ(root->Find("Nope"), nullptr);
    // A path given to the scene starts with the name of the root node, while one given to a node
    // starts with a child of it. Path returns the form that the scene accepts.
    EXPECT_EQ(ActiveScene().Find("Root/Panel/Title/Label"), label);
    EXPECT_EQ(label->Path(), "Root/Panel/Title/Label");
}

TEST_F(SceneTreeTest, SiblingOrderCanBeChanged) {
    Node* root = ActiveScene().CreateNode("Root");
    Node* a = root->CreateChild("A");
    Node* b = root->CreateChild("B");
    Node* c = root->CreateChild("C");
    // The order goes from A, B, C to B, C, A. Moving C to the front then gives C, B, A. An index
    // past the end returns null.
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(root->GetChild(1), c);
    EXPECT_EQ(root->GetChild(2), a);
    c->SetSiblingIndex(-5);  // clamped
    EXPECT_EQ(c->SiblingIndex(), 0);
    EXPECT_EQ(a->SiblingIndex(), 2);
    EXPECT_EQ(root->GetChild(3), nullptr);
}

TEST_F(SceneTreeTest, WorldTransformComposesParents) {
    Node* parent = ActiveScene().CreateNode("Parent");
    parent->SetLocalPosition({10, 20, 5});
    parent->SetLocalRotation(90);
    parent->SetLocalScale({2, 2, 1});
    Node* child = parent->CreateChild("Child");
    child->SetLocalPosition({1, 0, 3});
    // (1, 0) scaled by 2 and turned a quarter counter-clockwise is (0, 2).
    const Vec3 p = child->Position();
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);
    EXPECT_NEAR(p.y, 22.0f, 1e-4f);
    EXPECT_NEAR(p.z, 8.0f, 1e-4f);
    EXPECT_NEAR(child->WorldRotation(), 90.0f, 1e-4f);
    EXPECT_NEAR(child->WorldScale().x, 2.0f, 1e-4f);
    // The inverse of the node's own world position has to be its local origin, which checks that
    // both directions use the same chain of parents.
    const Vec3 back = child->InverseTransformPoint(p);
    EXPECT_NEAR(back.x, 0.0f, 1e-4f);
    EXPECT_NEAR(back.y, 0.0f, 1e-4f);
}

TEST_F(SceneTreeTest, SetParentKeepsOrResetsTheWorldPlace) {
    struct Case {
        Vec3 parentPosition;
        float parentRotation;
        Vec3 parentScale;
        bool keepWorld;
    };
    // In the fourth case the kept world place (4, -2) becomes the local ((4 - 1) / 0.5, (-2 - 2) /
    // 3) = (6, -1.33). The last case keeps the local values instead, so the node moves in the
    // world together with its new parent.
    const Case cases[] = {
        {{5, 5, 0}, 0, {1, 1, 1}, true},   {{-3, 7, 2}, 45, {1, 1, 1}, true}, {{1, 2, 0}, 30, {2, 2, 1}, true},
        {{1, 2, 0}, 0, {0.5f, 3, 1}, true}, {{5, 5, 0}, 60, {2, 2, 1}, false},
    };
    for (const Case& c : cases) {
        Node* newParent = ActiveScene().CreateNode("NewParent");
        newParent->SetLocalPosition(c.parentPosition);
        newParent->SetLocalRotation(c.parentRotation);
        newParent->SetLocalScale(c.parentScale);
        Node* node = ActiveScene().CreateNode("Node");
        node->SetLocalPosition({4, -2, 1});
        node->SetLocalRotation(10);
        ASSERT_TRUE(node->SetParent(newParent, c.keepWorld));
        ASSERT_EQ(node->Parent(), newParent);
        const Vec3 p = node->Position();
        if (c.keepWorld) {
            EXPECT_NEAR(p.x, 4.0f, 1e-3f);
            EXPECT_NEAR(p.y, -2.0f, 1e-3f);
            EXPECT_NEAR(p.z, 1.0f, 1e-3f);
            EXPECT_NEAR(node->WorldRotation(), 10.0f, 1e-3f);
        } else {
            EXPECT_EQ(node->LocalPosition(), (Vec3{4, -2, 1}));
        }
        // And back to a root.
        ASSERT_TRUE(node->SetParent(nullptr, true));
        EXPECT_EQ(node->Parent(), nullptr);
        EXPECT_EQ(node->GetScene(), &ActiveScene());
    }
}

TEST_F(SceneTreeTest, SetParentRefusesCycles) {
    Node* a = ActiveScene().CreateNode("A");
    Node* b = a->CreateChild("B");
    Node* c = b->CreateChild("C");
    // C is a grandchild of A, so the check has to follow the whole chain of parents and not just
    // the direct one. A refused call leaves both links as they were.
    EXPECT_FALSE(a->SetParent(c));
    EXPECT_FALSE(a->SetParent(a));
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(c->Parent(), b);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "cannot become a child"));
}

TEST_F(SceneTreeTest, HooksRunInOrderAndStartComesOnceBeforeTheFirstUpdate) {
    Node* a = ActiveScene().CreateNode("A");
    Node* b = ActiveScene().CreateNode("B");
    a->AddComponent<Journal>(&log, "a");
    b->AddComponent<Journal>(&log, "b");
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    log.clear();
    SceneManager::Main().Update(0.016f);
    // Start comes right before the same component's first Update, so b.Start follows a.Update.
    // LateUpdate begins only after every Update of the frame has run.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.Update", "b.Start", "b.Update", "a.LateUpdate",
                                             "b.LateUpdate"}));
    log.clear();
    SceneManager::Main().Update(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(SceneTreeTest, ActivityDrivesAwakeEnableAndDisable) {
    Node* parent = ActiveScene().CreateNode("Parent");
    Node* child = parent->CreateChild("Child");
    parent->SetActive(false);
    // The child itself is active, but its parent is not, and the whole chain counts. Awake is put
    // off until the branch becomes active for the first time.
    Journal* j = child->AddComponent<Journal>(&log, "c");
    EXPECT_TRUE(log.empty()) << "no Awake on an inactive branch";
    SceneManager::Main().Update(0.016f);
    EXPECT_TRUE(log.empty()) << "no Update on an inactive branch";

    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    log.clear();
    j->SetEnabled(false);
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable"}));
    log.clear();
    // The component is already disabled, so it gets no second OnDisable when the branch goes off
    // and no OnEnable when it comes back.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_TRUE(log.empty()) << "a disabled component is not told about activity";
    // Awake is not repeated when the component is enabled again; it runs once in a component's
    // life.
    j->SetEnabled(true);
    child->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnEnable", "c.OnDisable"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf() == false && parent->ActiveInHierarchy());
}

TEST_F(SceneTreeTest, ComponentsAddedDuringAFrameStartInTheNext) {
    struct Spawner : Component {
        std::vector<std::string>* log = nullptr;
        // Without this flag each Update would spawn another child, and the second frame would log
        // the hooks of two journals.
        bool done = false;
        void Update(float) override {
            if (done) return;
            done = true;
            node()->CreateChild("Spawned")->AddComponent<Journal>(log, "s");
        }
    };
    Node* n = ActiveScene().CreateNode("N");
    n->AddComponent<Spawner>()->log = &log;
    SceneManager::Main().Update(0.016f);
    // The add itself runs Awake and OnEnable at once, even in the middle of a frame. Start, Update
    // and also LateUpdate wait for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    log.clear();
    SceneManager::Main().Update(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"s.Start", "s.Update", "s.LateUpdate"}));
}

TEST_F(SceneTreeTest, DestroyWaitsForTheEndOfTheFrameAndTakesTheSubtree) {
    Node* parent = ActiveScene().CreateNode("Parent");
    Node* child = parent->CreateChild("Child");
    parent->AddComponent<Journal>(&log, "p");
    child->AddComponent<Journal>(&log, "c");
    // A Ref does not keep its node alive. It turns false once the node is gone, so it can be
    // tested after the raw pointer has become invalid.
    Ref<Node> parentRef(parent);
    Ref<Node> childRef(child);
    log.clear();

    parent->Destroy();
    parent->Destroy();  // twice is once
    EXPECT_TRUE(parentRef);
    EXPECT_TRUE(child->IsDestroyed()) << "a child of a destroyed node counts as destroyed";
    EXPECT_EQ(ActiveScene().Find("Parent/Child"), child) << "still there until the frame ends";
    EXPECT_TRUE(log.empty());

    // Each node gets OnDisable and then OnDestroy, and the parent is finished before its child.
    // The second Destroy call adds no further hooks.
    SceneManager::Main().Update(0.016f);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(ActiveScene().Find("Parent"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"}))
        << "destroyed this frame: no Start or Update";
}

TEST_F(SceneTreeTest, DestroyedComponentLeavesItsNode) {
    Node* n = ActiveScene().CreateNode("N");
    Journal* j = n->AddComponent<Journal>(&log, "j");
    Ref<Component> ref(j);
    log.clear();
    j->Destroy();
    // The component can still be found after Destroy, because it is removed from its node only
    // when the frame ends.
    EXPECT_EQ(n->GetComponent<Journal>(), j);
    SceneManager::Main().Update(0.016f);
    EXPECT_EQ(n->GetComponent<Journal>(), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_EQ(log, (std::vector<std::string>{"j.OnDisable", "j.OnDestroy"}));
    EXPECT_TRUE(Ref<Node>(n)) << "the node stays";
}

// A component whose Component base is not its first base: its `this` differs from the
// Component pointer, and its calls must be cancelled by either.
class SecondBase : public IPointerClickHandler, public Component {
public:
    void OnPointerClick(PointerEventData&) override {}
};

TEST_F(SceneTreeTest, DestroyCancelsScheduledCallsRoutinesAndTweens) {
    Node* n = ActiveScene().CreateNode("N");
    Component* plain = n->AddComponent<Journal>(&log, "x");
    SecondBase* second = n->AddComponent<SecondBase>();
    // This guards the test itself: if both addresses were equal, the two calls below would have
    // the same owner, and the case would prove nothing.
    ASSERT_NE(static_cast<const void*>(second), static_cast<const void*>(static_cast<Component*>(second)));

    int calls = 0;
    // Four calls under four addresses: the node, a plain component, and the second component by
    // its own address and by its Component base. Destroying the node has to cancel them all.
    Scheduler::Main().Delay(n, 0.1f, [&] { ++calls; });
    Scheduler::Main().Repeat(plain, 0.0f, 0.1f, [&] { ++calls; });
    Scheduler::Main().Delay(second, 0.1f, [&] { ++calls; });  // most-derived address
    Scheduler::Main().Delay(static_cast<Component*>(second), 0.1f, [&] { ++calls; });
    // The counter is passed as a parameter, which is copied into the coroutine, so the routine
    // does not depend on the lambda object after its first wait.
    auto routine = [](int* counter) -> Routine {
        for (;;) {
            co_await WaitFrame{};
            ++*counter;
        }
    };
    // Start runs only as far as the first WaitFrame, so calls is still 0 here.
    RoutineRunner::Main().Start(n, routine(&calls));
    float tweened = 0;
    TweenManager::Main().TweenFloat(second, 0, 1, 1.0f, [&](float v) { tweened = v; });
    ASSERT_EQ(Scheduler::Main().PendingCount(), 4);

    n->Destroy();
    SceneManager::Main().Update(0.016f);
    EXPECT_EQ(Scheduler::Main().PendingCount(), 0);
    EXPECT_EQ(RoutineRunner::Main().RunningCount(), 0);
    EXPECT_EQ(TweenManager::Main().ActiveCount(), 0);
    // The scene update has already emptied the three managers. Each is now driven by hand past the
    // time when its entries would act, so a survivor would change calls or set tweened to a value
    // above 0.
    Scheduler::Main().Update(1.0f);
    RoutineRunner::Main().Update(1.0f);
    TweenManager::Main().Update(0.5f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweened, 0.0f);
}

TEST_F(SceneTreeTest, ComponentLookupsFollowTheTree) {
    struct Marker : Component {
        int id = 0;
    };
    Node* root = ActiveScene().CreateNode("Root");
    Node* a = root->CreateChild("A");
    Node* b = a->CreateChild("B");
    Node* c = root->CreateChild("C");
    b->AddComponent<Marker>()->id = 1;
    c->AddComponent<Marker>()->id = 2;
    // The search is depth first, so B under A is met before C, although C is nearer to the root.
    EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 1);
    // The upward search begins at the node itself. From A it goes on towards the root and does not
    // see the marker on its child B.
    EXPECT_EQ(b->GetComponentInParent<Marker>()->id, 1);
    EXPECT_EQ(a->GetComponentInParent<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
    // Turning off A hides B as well, although B's own flag is still set. The searches then find
    // only C, unless inactive nodes are asked for.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 2) << "inactive branches are skipped";
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true)->id, 1);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
}

}  // namespace
}  // namespace cv::test
