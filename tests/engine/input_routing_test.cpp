// Pointer routing: what is hit, which handler gets which event, clicks versus drags, drops,
// bubbling, world objects, pinches, the wheel and cancellation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/event_handlers.h"
#include "engine/input/input_system.h"
#include "engine/input/world_collider.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "scene_test_support.h"

namespace cv::test {
namespace {

using EventLog = std::vector<std::string>;

// A null node becomes "none", so a drag over empty space still leaves a readable log entry.
std::string Name(const Node* n) { return n != nullptr ? n->Name() : "none"; }

// Appends to a log it does not own. Recorders on different nodes share one vector, so a test can
// check the order of events across elements as well as their number.
class ClickRecorder : public Component, public IPointerClickHandler {
public:
    explicit ClickRecorder(EventLog* log) : log(log) {}
    void OnPointerClick(PointerEventData& e) override { log->push_back(node()->Name() + ":Click"); }
    EventLog* log;
};

class PressRecorder : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    explicit PressRecorder(EventLog* log) : log(log) {}
    void OnPointerDown(PointerEventData&) override { log->push_back(node()->Name() + ":Down"); }
    void OnPointerUp(PointerEventData& e) override {
        // The suffix separates a release that comes while the pointer is dragging from a plain
        // release, which the threshold and cancel tests depend on.
        log->push_back(node()->Name() + (e.Dragging ? ":Up(dragging)" : ":Up"));
    }
    EventLog* log;
};

class DragRecorder : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    explicit DragRecorder(EventLog* log) : log(log) {}
    void OnBeginDrag(PointerEventData&) override { log->push_back(node()->Name() + ":BeginDrag"); }
    void OnDrag(PointerEventData& e) override {
        // The entry is written before onDrag runs, so it names the node found by the raycast for
        // this move. Whatever the callback changes shows up only in later moves.
        log->push_back(node()->Name() + ":Drag over " + Name(e.PointerCurrentRaycast));
        lastDelta = e.Delta;
        if (onDrag) onDrag(e);
    }
    void OnEndDrag(PointerEventData&) override { log->push_back(node()->Name() + ":EndDrag"); }
    EventLog* log;
    Vec2 lastDelta;
    // Optional hook that lets a test react to a drag; when left empty, OnDrag only records.
    std::function<void(PointerEventData&)> onDrag;
};

class DropRecorder : public Component, public IDropHandler {
public:
    explicit DropRecorder(EventLog* log) : log(log) {}
    // Logs the receiver first and the dragged node second, so "CellB:Drop from Tool" means that
    // Tool was released over CellB.
    void OnDrop(PointerEventData& e) override { log->push_back(node()->Name() + ":Drop from " + Name(e.PointerDrag)); }
    EventLog* log;
};

// Holds the input system and the shared log. GoogleTest builds a new fixture for each test, so
// both start fresh there, but a test that loops over cases or checks several gestures must clear
// the log itself.
class InputRoutingTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        input.Reset();
    }
    // Presses and releases pointer 0 at one point given in canvas units. With no movement in
    // between, the gesture cannot pass the drag threshold.
    void Tap(Vec2 canvasPoint) {
        input.PointerDown(0, WindowOf(canvasPoint));
        input.PointerUp(0, WindowOf(canvasPoint));
    }
    // Creates an image that logs its clicks, with centre and size in canvas units. It returns the
    // node so that callers can add more recorders or children.
    Node* Clickable(Node* parent, const std::string& name, Vec2 centre, Vec2 size) {
        Image* image = MakeImage(parent, name, centre, size);
        image->node()->AddComponent<ClickRecorder>(&log);
        return image->node();
    }

    InputSystem input;
    EventLog log;
};

TEST_F(InputRoutingTest, TheTopmostHitElementGetsTheClick) {
    struct Case {
        const char* name;
        // The fixture is passed in because the lambdas capture nothing, yet some of them need its
        // helpers to build a mask or a second canvas.
        std::function<void(Node* bottom, Node* top, InputRoutingTest& t)> arrange;
        const char* expected;
    };
    // Each case changes one thing about the same pair: Bottom, and a smaller Top created after it
    // at the same centre. The first case changes nothing and fixes the default order.
    const Case cases[] = {
        {"later sibling on top", [](Node*, Node*, InputRoutingTest&) {}, "Top:Click"},
        {"earlier sibling moved last", [](Node* bottom, Node*, InputRoutingTest&) { bottom->SetAsLastSibling(); },
         "Bottom:Click"},
        {"top not a raycast target",
         [](Node*, Node* top, InputRoutingTest&) { top->GetComponent<Image>()->SetRaycastTarget(false); },
         "Bottom:Click"},
        {"top inactive", [](Node*, Node* top, InputRoutingTest&) { top->SetActive(false); }, "Bottom:Click"},
        {"top image disabled", [](Node*, Node* top, InputRoutingTest&) { top->GetComponent<Image>()->SetEnabled(false); },
         "Bottom:Click"},
        {"top in a group that lets rays through",
         [](Node*, Node* top, InputRoutingTest&) { top->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         "Bottom:Click"},
        {"top faded out but still blocking",
         [](Node*, Node* top, InputRoutingTest&) { top->AddComponent<CanvasGroup>()->SetAlpha(0); }, "Top:Click"},
        {"top clipped away by a mask",
         [](Node*, Node* top, InputRoutingTest& t) {
             // The mask is 50 wide around x = 500, so it spans 475 to 525 and the tap at (10, 10)
             // falls outside it. Top is then no longer hit, although it is still active and
             // enabled.
             RectTransform* mask = t.MakeRect(top->Parent(), "Mask", {500, 0}, {50, 50});
             mask->node()->AddComponent<RectMask2D>();
             top->SetParent(mask->node(), true);
         },
         "Bottom:Click"},
        {"bottom on a higher canvas",
         [](Node* bottom, Node*, InputRoutingTest& t) {
             // Bottom now competes from another canvas, so canvas order has to outrank sibling
             // order for it to win.
             Node* high = t.MakeCanvas("High", 5)->node();
             bottom->SetParent(high, true);
         },
         "Bottom:Click"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nodes left from the previous case would otherwise lie under the same tap and could take
        // the click.
        SceneManager::Main().ActiveScene()->Clear();
        log.clear();
        Node* canvas = MakeCanvas()->node();
        Node* bottom = Clickable(canvas, "Bottom", {0, 0}, {300, 300});
        Node* top = Clickable(canvas, "Top", {0, 0}, {100, 100});
        c.arrange(bottom, top, *this);
        // The point is inside both squares, as Top reaches 50 units from the centre and Bottom
        // 150, so only the routing rules decide who is clicked.
        Tap({10, 10});
        // Comparing the whole log also catches a second click delivered to the element beneath.
        EXPECT_EQ(log, (EventLog{c.expected}));
    }
}

TEST_F(InputRoutingTest, NothingUnderThePointerGetsNothing) {
    Node* canvas = MakeCanvas()->node();
    Clickable(canvas, "Button", {0, 0}, {100, 100});
    // The button reaches only 50 units from the centre, so (200, 200) misses it.
    Tap({200, 200});
    EXPECT_TRUE(log.empty());
    // Raycast takes screen points while the pointer calls take window points, hence the
    // conversion. This also shows that the button can be hit, so the empty log above is due to the
    // position.
    EXPECT_EQ(input.Raycast(Screen::WindowToScreen(WindowOf({0, 0})))->Name(), "Button");
}

TEST_F(InputRoutingTest, EventsBubbleToTheNearestAncestorWithAHandler) {
    Node* canvas = MakeCanvas()->node();
    Node* button = Clickable(canvas, "Button", {0, 0}, {200, 200});
    Node* icon = MakeImage(button, "Icon", {0, 0}, {50, 50})->node();
    // Badge is the topmost hit but has no handler, and neither has Icon yet, so the first click
    // must climb two levels to reach Button.
    MakeImage(icon, "Badge", {0, 0}, {20, 20});
    Tap({0, 0});
    EXPECT_EQ(log, (EventLog{"Button:Click"}));
    // A handler nearer the hit wins, and only it gets the event.
    icon->AddComponent<ClickRecorder>(&log);
    log.clear();
    Tap({0, 0});
    EXPECT_EQ(log, (EventLog{"Icon:Click"}));
    // A disabled handler is passed over.
    icon->GetComponent<ClickRecorder>()->SetEnabled(false);
    log.clear();
    Tap({0, 0});
    EXPECT_EQ(log, (EventLog{"Button:Click"}));
}

TEST_F(InputRoutingTest, AMoveWithinTheThresholdIsStillAClickAndBeyondItADrag) {
    // On the 540 x 960 screen the 10-unit threshold is 5 pixels.
    struct Case {
        float movePixels;
        EventLog expected;
    };
    // In the 6 pixel case the drag goes to List while the press belongs to Button. Button is
    // therefore released as soon as the drag begins, before the first Drag entry, and gets neither
    // a second Up nor a click when the finger lifts.
    const Case cases[] = {
        {4.0f, {"Button:Down", "Button:Up", "Button:Click"}},
        {6.0f,
         {"Button:Down", "List:BeginDrag", "Button:Up(dragging)", "List:Drag over Button", "List:EndDrag"}},
    };
    for (const Case& c : cases) {
        SceneManager::Main().ActiveScene()->Clear();
        log.clear();
        Node* canvas = MakeCanvas()->node();
        // List is the parent of Button and the only drag handler, so a drag that starts on Button
        // has to bubble up to it.
        Node* list = MakeImage(canvas, "List", {0, 0}, {600, 600})->node();
        list->AddComponent<DragRecorder>(&log);
        Node* button = Clickable(list, "Button", {0, 0}, {200, 200});
        button->AddComponent<PressRecorder>(&log);
        const Vec2 start = WindowOf({0, 0});
        input.PointerDown(0, start);
        input.PointerMove(0, start + Vec2{c.movePixels, 0});
        input.PointerUp(0, start + Vec2{c.movePixels, 0});
        EXPECT_EQ(log, c.expected) << c.movePixels;
    }
}

TEST_F(InputRoutingTest, AnElementThatHandlesClicksAndDragsGetsNoClickAfterADrag) {
    // A building in the village: a tap selects it, a drag moves the camera.
    Node* canvas = MakeCanvas()->node();
    Node* building = Clickable(canvas, "Building", {0, 0}, {300, 300});
    building->AddComponent<DragRecorder>(&log);
    const Vec2 start = WindowOf({0, 0});
    input.PointerDown(0, start);
    // 20 pixels is well past the 5 pixel threshold. The building remains both the pressed and the
    // dragged node, so the drag itself has to suppress the click.
    input.PointerMove(0, start + Vec2{0, 20});
    input.PointerUp(0, start + Vec2{0, 20});
    EXPECT_EQ(log, (EventLog{"Building:BeginDrag", "Building:Drag over Building", "Building:EndDrag"}));
    log.clear();
    input.PointerDown(0, start);
    // 3 pixels stays below the threshold, so the same element gets its click and no drag events.
    input.PointerMove(0, start + Vec2{0, 3});
    input.PointerUp(0, start + Vec2{0, 3});
    EXPECT_EQ(log, (EventLog{"Building:Click"}));
}

// A click needs the press and the release on the same element; here neither A nor B may log one.
TEST_F(InputRoutingTest, ReleasingOverAnotherElementIsNoClick) {
    Node* canvas = MakeCanvas()->node();
    Clickable(canvas, "A", {-200, 0}, {100, 100});
    Clickable(canvas, "B", {200, 0}, {100, 100});
    input.PointerDown(0, WindowOf({-200, 0}));
    input.PointerUp(0, WindowOf({200, 0}));
    EXPECT_TRUE(log.empty());
}

TEST_F(InputRoutingTest, DragAndDropReachTheElementUnderThePointer) {
    // The mine's tool icon: dragged over the cells, it lets rays through while dragging so that
    // the drop lands on the cell beneath it.
    Node* canvas = MakeCanvas()->node();
    Node* cellA = MakeImage(canvas, "CellA", {-200, 300}, {150, 150})->node();
    Node* cellB = MakeImage(canvas, "CellB", {200, 300}, {150, 150})->node();
    cellA->AddComponent<DropRecorder>(&log);
    cellB->AddComponent<DropRecorder>(&log);
    // Created after the cells, so it is drawn above them and would block the drop if it kept
    // taking rays.
    Node* tool = MakeImage(canvas, "Tool", {0, -300}, {100, 100})->node();
    auto* drag = tool->AddComponent<DragRecorder>(&log);
    CanvasGroup* group = tool->AddComponent<CanvasGroup>();
    RectTransform* toolRect = tool->GetRectTransform();
    // The locals are captured by reference, so drags may reach this callback only while the test
    // body is running.
    drag->onDrag = [&](PointerEventData& e) {
        group->SetBlocksRaycasts(false);
        // The 540 pixel wide screen shows 1080 canvas units, so one pixel of delta is two units.
        // The first move gives (0, 150) and lifts the tool by 300 to the centre; the second gives
        // (100, 150) and brings it to (200, 300).
        toolRect->SetAnchoredPosition(toolRect->AnchoredPosition() + e.Delta * 2.0f);  // follows the finger
    };

    input.PointerDown(0, WindowOf({0, -300}));
    // The tool still lies around y = -300 when this move is raycast, and no cell covers the
    // centre, so the entry reads "over none".
    input.PointerMove(0, WindowOf({0, 0}));
    input.PointerMove(0, WindowOf({200, 300}));
    input.PointerUp(0, WindowOf({200, 300}));
    // The drop reaches the cell before the tool hears that its drag ended, so an end handler can
    // count on the drop having been dealt with.
    EXPECT_EQ(log, (EventLog{"Tool:BeginDrag", "Tool:Drag over none", "Tool:Drag over CellB", "CellB:Drop from Tool",
                             "Tool:EndDrag"}));
    EXPECT_NEAR(toolRect->AnchoredPosition().x, 200.0f, 1e-3f);
    EXPECT_NEAR(toolRect->AnchoredPosition().y, 300.0f, 1e-3f);
    EXPECT_EQ(drag->lastDelta, (Vec2{100, 150})) << "deltas are screen pixels, y up";

    // Dropped where no drop handler is: the drag just ends.
    log.clear();
    // Without this the next press would pass through the tool to CellB, which has no drag handler,
    // and no drag would start.
    group->SetBlocksRaycasts(true);
    input.PointerDown(0, WindowOf({200, 300}));
    // Both cells end at y = 375, so a release at y = 500 has no drop handler beneath it.
    input.PointerMove(0, WindowOf({0, 500}));
    input.PointerUp(0, WindowOf({0, 500}));
    EXPECT_EQ(log, (EventLog{"Tool:BeginDrag", "Tool:Drag over none", "Tool:EndDrag"}));
}

TEST_F(InputRoutingTest, WorldObjectsAreHitNearestFirstAndUiComesBeforeThem) {
    Node* camNode = ActiveScene().CreateNode("Camera");
    Camera* camera = camNode->AddComponent<Camera>();
    camera->SetOrthographicSize(10);  // 960 pixels show 20 units: 48 pixels per unit
    auto addWorld = [&](const std::string& name, Vec3 at, float radius) {
        Node* n = ActiveScene().CreateNode(name);
        n->SetLocalPosition(at);
        n->AddComponent<WorldCollider>()->SetRadius(radius);
        n->AddComponent<ClickRecorder>(&log);
        return n;
    };
    // Far and Near both cover the middle of the view: Near is centred at x = 1 but has radius 2.
    // Other has the smallest z, yet it spans x from 5 to 7 and must not be hit.
    addWorld("Far", {0, 0, 5}, 2);
    Node* near = addWorld("Near", {1, 0, 1}, 2);
    addWorld("Other", {6, 0, 0}, 1);
    const Vec2 centre{270, 480};

    input.PointerDown(0, centre);
    input.PointerUp(0, centre);
    EXPECT_EQ(log, (EventLog{"Near:Click"}));
    EXPECT_FALSE(input.IsPointerOverUI(0));
    log.clear();
    // With Near inactive, the same tap falls through to the collider behind it.
    near->SetActive(false);
    input.PointerDown(0, centre);
    input.PointerUp(0, centre);
    EXPECT_EQ(log, (EventLog{"Far:Click"}));

    // A rectangle collider scaled by its node.
    log.clear();
    Node* wide = ActiveScene().CreateNode("Wide");
    wide->SetLocalPosition({-5, 5, 0});
    // The 1 by 1 collider becomes 4 wide and covers x from -7 to -3. The tap at x = -6.9 hits only
    // if the scale is applied, since the unscaled box would stop at -5.5.
    wide->SetLocalScale({4, 1, 1});
    wide->AddComponent<WorldCollider>()->SetSize({1, 1});
    wide->AddComponent<ClickRecorder>(&log);
    const Vec2 onWide = Screen::ScreenToWindow(camera->WorldToScreenPoint({-6.9f, 5.2f, 0}).xy());
    input.PointerDown(0, onWide);
    input.PointerUp(0, onWide);
    EXPECT_EQ(log, (EventLog{"Wide:Click"}));

    // A panel over the world takes the tap.
    log.clear();
    Node* canvas = MakeCanvas()->node();
    Clickable(canvas, "Panel", {0, 0}, {400, 400});
    input.PointerDown(0, centre);
    // Checked while the pointer is still down, in contrast to the world tap above, which did not
    // count as UI. Far is still active behind the panel and must not get the click.
    EXPECT_TRUE(input.IsPointerOverUI(0));
    input.PointerUp(0, centre);
    EXPECT_EQ(log, (EventLog{"Panel:Click"}));
}

// Stores copies of the pinch events, because the handler receives a reference and the tests read
// the values after the call has returned.
class PinchRecorder : public Component, public IPinchHandler, public IScrollHandler {
public:
    void OnPinch(PinchEventData& e) override { pinches.push_back(e); }
    void OnScroll(PointerEventData& e) override { scrolls.push_back(e.ScrollDelta); }
    std::vector<PinchEventData> pinches;
    std::vector<Vec2> scrolls;
};

TEST_F(InputRoutingTest, TwoPointersPinchAndTheWheelIsAPinchStep) {
    Node* canvas = MakeCanvas()->node();
    // Fills the whole canvas, so the raw window points used below all land on it.
    Node* map = MakeImage(canvas, "Map", {0, 0}, {1080, 1920})->node();
    auto* recorder = map->AddComponent<PinchRecorder>();
    std::vector<float> global;
    input.OnPinch.Subscribe([&](const PinchEventData& e) { global.push_back(e.ScaleDelta); });

    input.PointerDown(0, {170, 480});
    input.PointerDown(1, {370, 480});
    EXPECT_EQ(input.PointerCount(), 2);
    input.PointerMove(1, {470, 480});  // 200 apart -> 300 apart
    ASSERT_EQ(recorder->pinches.size(), 1u);
    EXPECT_NEAR(recorder->pinches[0].ScaleDelta, 1.5f, 1e-5f);
    EXPECT_NEAR(recorder->pinches[0].DistanceDelta, 100.0f, 1e-4f);
    // The midpoint of x = 170 and x = 470. At y = 480 on a 960 pixel screen, the value is the same
    // whether y runs up or down.
    EXPECT_EQ(recorder->pinches[0].Center, (Vec2{320, 480}));
    EXPECT_EQ(recorder->pinches[0].Target, map);
    input.PointerMove(0, {320, 480});  // 300 -> 150
    ASSERT_EQ(recorder->pinches.size(), 2u);
    // The scale is relative to the previous step: 150 / 300 = 0.5. Measured from the initial
    // distance of 200 it would be 0.75.
    EXPECT_NEAR(recorder->pinches[1].ScaleDelta, 0.5f, 1e-5f);
    input.PointerUp(0, {320, 480});
    input.PointerMove(1, {500, 480});  // one finger: no pinch
    EXPECT_EQ(recorder->pinches.size(), 2u);
    input.PointerUp(1, {500, 480});

    input.Wheel({270, 480}, 2.0f);
    ASSERT_EQ(recorder->scrolls.size(), 1u);
    EXPECT_EQ(recorder->scrolls[0], (Vec2{0, 2}));
    ASSERT_EQ(recorder->pinches.size(), 3u);
    EXPECT_TRUE(recorder->pinches[2].FromWheel);
    // Two wheel steps compound as 1.1 * 1.1 = 1.21; adding them would give 1.2.
    EXPECT_NEAR(recorder->pinches[2].ScaleDelta, 1.21f, 1e-5f);
    EXPECT_EQ(global.size(), 3u) << "every pinch is also raised on the input system";
}

TEST_F(InputRoutingTest, CancellingLiftsPointersWithoutClicksOrDrops) {
    Node* canvas = MakeCanvas()->node();
    Node* list = MakeImage(canvas, "List", {0, 0}, {600, 600})->node();
    list->AddComponent<DragRecorder>(&log);
    // List can also accept drops and lies under the dragging pointer, so a drop wrongly sent on
    // cancel would appear in the log.
    list->AddComponent<DropRecorder>(&log);
    Node* button = Clickable(canvas, "Button", {0, 500}, {200, 200});
    button->AddComponent<PressRecorder>(&log);
    input.PointerDown(0, WindowOf({0, 0}));
    input.PointerMove(0, WindowOf({0, 100}));
    // A second pointer holds Button without moving. Cancelling must therefore end a drag and a
    // plain press together.
    input.PointerDown(1, WindowOf({0, 500}));
    log.clear();
    input.CancelAll();
    // Button gets its Up so that it can leave the pressed state, but no Click follows. The suffix
    // is absent because pointer 1 never dragged.
    EXPECT_EQ(log, (EventLog{"List:EndDrag", "Button:Up"}));
    EXPECT_FALSE(input.AnyPointerDown());
}

TEST_F(InputRoutingTest, ANodeDestroyedMidGestureGetsNoMoreEvents) {
    Node* canvas = MakeCanvas()->node();
    Node* list = MakeImage(canvas, "List", {0, 0}, {600, 600})->node();
    list->AddComponent<DragRecorder>(&log);
    input.PointerDown(0, WindowOf({0, 0}));
    input.PointerMove(0, WindowOf({0, 100}));
    list->Destroy();
    // Runs a frame between the destruction and the next events, so the pointer goes on with a drag
    // whose target is gone.
    SceneManager::Main().Update(0.016f);
    log.clear();
    input.PointerMove(0, WindowOf({0, 200}));
    input.PointerUp(0, WindowOf({0, 200}));
    // Not even EndDrag is delivered, so cleanup that must happen on destruction cannot rely on
    // that event.
    EXPECT_TRUE(log.empty());
}

TEST_F(InputRoutingTest, FrameQueriesCountPressesAndReleases) {
    input.BeginFrame();
    EXPECT_FALSE(input.AnyPointerDown());
    // Any pointer id will do; ids need not start at 0 or be consecutive.
    input.PointerDown(3, {10, 10});
    EXPECT_TRUE(input.AnyPointerDown());
    EXPECT_TRUE(input.IsPointerDown(3));
    Vec2 p;
    ASSERT_TRUE(input.GetPointerPosition(3, p));
    // The window point has y = 10 from the top, which becomes 960 - 10 = 950 from the bottom.
    EXPECT_EQ(p, (Vec2{10, 950})) << "screen points have y upwards";
    EXPECT_EQ(input.PressedThisFrame(), 1);
    input.PointerUp(3, {10, 10});
    EXPECT_EQ(input.ReleasedThisFrame(), 1);
    // Starting a frame resets both counters, so they must be read before the next BeginFrame.
    input.BeginFrame();
    EXPECT_EQ(input.PressedThisFrame(), 0);
    EXPECT_EQ(input.ReleasedThisFrame(), 0);
    EXPECT_FALSE(input.GetPointerPosition(3, p));
    input.SetEnabled(false);
    input.PointerDown(0, {10, 10});
    EXPECT_FALSE(input.AnyPointerDown()) << "a locked input ignores presses";
}

}  // namespace
}  // namespace cv::test
