// Horizontal and vertical layout groups, layout elements and content size fitters.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/text.h"
#include "scene_test_support.h"

namespace cv::test {
namespace {

// Compares rectangles as seen from the group's top-left corner, the way the expected tables are
// written, although the rectangles themselves have y pointing up.
class LayoutGroupTest : public SceneFixture {
protected:
    // The child's rectangle in its parent's space (no rotation or scale involved).
    static Rect InParent(const RectTransform* rt) {
        // GetRect is relative to the node's own origin, so adding the local position gives the
        // lower-left corner in the parent's space. This holds only while the child is neither
        // rotated nor scaled.
        const Vec3 p = rt->node()->LocalPosition();
        const Rect r = rt->GetRect();
        return {p.x + r.x, p.y + r.y, r.w, r.h};
    }

    // Left edge from the group's left and top edge from the group's top, with the size.
    struct Placed {
        float left, top, width, height;
    };
    // The y axis is flipped by subtracting top edges. For a group rectangle with y = -50 and
    // height 100, the top is at 50; a child from -35 with height 80 has its top at 45, so it lies
    // 5 below.
    static Placed FromTopLeft(const RectTransform* group, const RectTransform* child) {
        const Rect g = group->GetRect();
        const Rect c = InParent(child);
        return {c.x - g.x, (g.y + g.h) - (c.y + c.h), c.w, c.h};
    }

    // The preferred sizes go into a LayoutElement, while ownSize is the rectangle's own size
    // delta, which shows in the result only where the group leaves sizes alone or skips the child.
    // Children are placed in the order in which they are added.
    RectTransform* AddChild(Node* group, float preferredWidth, float preferredHeight, Vec2 ownSize = {0, 0},
                            float minWidth = -1) {
        RectTransform* rt = group->CreateChild("Item")->AddComponent<RectTransform>();
        rt->SetSizeDelta(ownSize);
        LayoutElement* e = rt->node()->AddComponent<LayoutElement>();
        e->SetPreferredWidth(preferredWidth);
        e->SetPreferredHeight(preferredHeight);
        e->SetMinWidth(minWidth);
        return rt;
    }

    static void ExpectPlaced(const Placed& actual, const Placed& expected, const char* name, int index) {
        // The tolerance leaves room for expected values written with three decimals, such as
        // 183.333.
        EXPECT_NEAR(actual.left, expected.left, 1e-2f) << name << " child " << index;
        EXPECT_NEAR(actual.top, expected.top, 1e-2f) << name << " child " << index;
        EXPECT_NEAR(actual.width, expected.width, 1e-2f) << name << " child " << index;
        EXPECT_NEAR(actual.height, expected.height, 1e-2f) << name << " child " << index;
    }
};

TEST_F(LayoutGroupTest, HorizontalGroupPlacesChildrenByItsSettings) {
    // The padding leaves 570 x 80. The preferred widths and two gaps need 320, so 250 is spare:
    // centring starts the row at 10 + 125 = 135, LowerRight at 10 + 250 = 260, and expanding adds
    // 83.333 to each child. Uncontrolled children need 80 + 60 + 40 + 20 = 200, so the centred row
    // starts at 10 + 185 = 195.
    struct Case {
        const char* name;
        // Expanding a height changes the child only if the group also controls it. The two cases
        // with own sizes expand heights and keep 30, while the controlled ones grow from the
        // preferred 40 to 80.
        bool controlWidth, controlHeight, expandWidth, expandHeight;
        TextAnchor alignment;
        std::vector<Placed> expected;
    };
    // A 600 x 100 group, padding left 10 right 20 top 5 bottom 15, spacing 10; children prefer
    // 100, 150 and 50 wide and 40 high, and are 80, 60, 40 wide and 30 high themselves.
    const Case cases[] = {
        {"controls sizes",
         true, true, false, true, TextAnchor::UpperLeft,
         {{10, 5, 100, 80}, {120, 5, 150, 80}, {280, 5, 50, 80}}},
        {"centred row",
         true, true, false, true, TextAnchor::MiddleCenter,
         {{135, 5, 100, 80}, {245, 5, 150, 80}, {405, 5, 50, 80}}},
        {"expands to fill",
         true, true, true, true, TextAnchor::UpperLeft,
         {{10, 5, 183.333f, 80}, {203.333f, 5, 233.333f, 80}, {446.667f, 5, 133.333f, 80}}},
        {"own sizes, top",
         false, false, false, true, TextAnchor::UpperLeft,
         {{10, 5, 80, 30}, {100, 5, 60, 30}, {170, 5, 40, 30}}},
        {"own sizes, middle",
         false, false, false, true, TextAnchor::MiddleCenter,
         {{195, 30, 80, 30}, {285, 30, 60, 30}, {355, 30, 40, 30}}},
        {"heights not expanded",
         true, true, false, false, TextAnchor::LowerRight,
         {{260, 45, 100, 40}, {370, 45, 150, 40}, {530, 45, 50, 40}}},
    };
    for (const Case& c : cases) {
        // Each case gets its own canvas and group, so no setting or child carries over from the
        // previous one.
        Node* canvas = MakeCanvas(c.name)->node();
        RectTransform* group = MakeRect(canvas, "Row", {0, 0}, {600, 100});
        auto* layout = group->node()->AddComponent<HorizontalLayoutGroup>();
        // The order is left, right, top, bottom.
        layout->SetPadding({10, 20, 5, 15});
        layout->SetSpacing(10);
        layout->SetChildControlSize(c.controlWidth, c.controlHeight);
        layout->SetChildForceExpand(c.expandWidth, c.expandHeight);
        layout->SetChildAlignment(c.alignment);
        // Own and preferred sizes differ in every child, so a result shows which of the two the
        // group used.
        std::vector<RectTransform*> children{AddChild(group->node(), 100, 40, {80, 30}),
                                             AddChild(group->node(), 150, 40, {60, 30}),
                                             AddChild(group->node(), 50, 40, {40, 30})};
        // The layout is forced because the rectangles are read straight afterwards, with no frame
        // update in between.
        LayoutRebuilder::ForceRebuildLayoutImmediate(group);
        for (std::size_t i = 0; i < children.size(); ++i) {
            ExpectPlaced(FromTopLeft(group, children[i]), c.expected[i], c.name, static_cast<int>(i));
        }
    }
}

TEST_F(LayoutGroupTest, LowerRightAlignmentPutsASingleChildInTheCorner) {
    Node* canvas = MakeCanvas()->node();
    RectTransform* group = MakeRect(canvas, "Row", {0, 0}, {600, 100});
    auto* layout = group->node()->AddComponent<HorizontalLayoutGroup>();
    layout->SetPadding({10, 20, 5, 15});
    // A single child has no gap beside it, so this spacing must not appear in the result: the
    // right edge is at 480 + 100 = 580, which leaves just the right padding of 20. From the top,
    // 100 - 15 - 40 gives 45.
    layout->SetSpacing(10);
    layout->SetChildForceExpand(false, false);
    layout->SetChildAlignment(TextAnchor::LowerRight);
    RectTransform* first = AddChild(group->node(), 100, 40);
    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    // One child of 100: the row needs 130, so it starts at 10 + 470.
    ExpectPlaced(FromTopLeft(group, first), {480, 45, 100, 40}, "single", 0);
}

TEST_F(LayoutGroupTest, SqueezedChildrenShareTheRoomBetweenMinimumAndPreferred) {
    Node* canvas = MakeCanvas()->node();
    RectTransform* group = MakeRect(canvas, "Row", {0, 0}, {200, 50});
    auto* layout = group->node()->AddComponent<HorizontalLayoutGroup>();
    // SetChildControlSize is not called here or in the tests below, so the expected sizes also
    // rely on the group controlling both axes by default.
    layout->SetChildForceExpand(false, false);
    std::vector<RectTransform*> children;
    for (int i = 0; i < 3; ++i) children.push_back(AddChild(group->node(), 100, 50, {}, 50));
    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    // Minimum 150, preferred 300, room 200: a third of the way from minimum to preferred.
    for (int i = 0; i < 3; ++i) {
        // Each child gets 50 + 50 * (200 - 150) / (300 - 150) = 66.667, so the three together fill
        // the 200 exactly and none falls below its minimum.
        ExpectPlaced(FromTopLeft(group, children[static_cast<std::size_t>(i)]),
                     {i * 66.6667f, 0, 66.6667f, 50}, "squeezed", i);
    }
}

TEST_F(LayoutGroupTest, VerticalGroupStacksFromTheTopAndSkipsIgnoredAndInactiveChildren) {
    Node* canvas = MakeCanvas()->node();
    RectTransform* group = MakeRect(canvas, "Column", {0, 0}, {200, 500});
    auto* layout = group->node()->AddComponent<VerticalLayoutGroup>();
    layout->SetSpacing(5);
    layout->SetChildForceExpand(true, false);
    RectTransform* a = AddChild(group->node(), 10, 50);
    // A height of 999 makes a mistake obvious: if the hidden or the ignored child were counted, it
    // would shift the children after it and the total below.
    RectTransform* hidden = AddChild(group->node(), 10, 999);
    hidden->node()->SetActive(false);
    RectTransform* b = AddChild(group->node(), 10, 100);
    RectTransform* ignored = AddChild(group->node(), 10, 999, {30, 30});
    // Ignoring the layout takes the child out of both the placement and the totals, while its node
    // stays active.
    ignored->node()->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    ignored->SetAnchoredPosition({7, 7});
    RectTransform* c = AddChild(group->node(), 10, 70);
    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    ExpectPlaced(FromTopLeft(group, a), {0, 0, 200, 50}, "column", 0);
    ExpectPlaced(FromTopLeft(group, b), {0, 55, 200, 100}, "column", 1);
    ExpectPlaced(FromTopLeft(group, c), {0, 160, 200, 70}, "column", 2);
    EXPECT_EQ(ignored->AnchoredPosition(), (Vec2{7, 7})) << "an ignored child keeps its place";
    // Axis 1 is vertical: 50 + 100 + 70 and two gaps of 5 make 230, so a skipped child brings no
    // gap either. Axis 0 stays at the preferred 10 even though expansion made the children 200
    // wide.
    EXPECT_NEAR(layout->TotalPreferredSize(1), 230.0f, 1e-3f);
    EXPECT_NEAR(layout->TotalPreferredSize(0), 10.0f, 1e-3f);
}

TEST_F(LayoutGroupTest, ContentSizeFitterSizesAColumnOfTextsToItsContent) {
    // The estimate measurer: 20-unit text is 10 units per character and 24 units per line.
    Node* canvas = MakeCanvas()->node();
    RectTransform* content = MakeRect(canvas, "Content", {0, 0}, {300, 10});
    // With the pivot on the top edge, a change of height moves only the bottom edge.
    content->SetPivot({0.5f, 1.0f});
    auto* layout = content->node()->AddComponent<VerticalLayoutGroup>();
    layout->SetPadding({10, 10, 20, 20});
    layout->SetSpacing(4);
    layout->SetChildForceExpand(true, false);
    auto* fitter = content->node()->AddComponent<ContentSizeFitter>();
    // Only the height is fitted. The width remains what the test sets, and the wrapping of the
    // labels depends on it.
    fitter->SetVerticalFit(FitMode::PreferredSize);
    std::vector<Text*> labels;
    const char* texts[] = {"Wood", "Two words wrap here", "Stone"};
    for (const char* t : texts) {
        Text* label = content->node()->CreateChild("Label")->AddComponent<Text>();
        label->SetFontSize(20);
        label->SetText(t);
        labels.push_back(label);
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    // Width 280 inside the padding: "Two words wrap here" is 190 wide and stays on one line.
    EXPECT_NEAR(content->Size().y, 20 + 24 + 4 + 24 + 4 + 24 + 20, 1e-3f);
    // Narrower content: the long label wraps to two lines ("Two words" / "wrap here").
    content->SetSizeDelta({120, content->SizeDelta().y});
    LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    EXPECT_NEAR(labels[1]->GetRectTransform()->Size().y, 48.0f, 1e-3f);
    EXPECT_NEAR(content->Size().y, 20 + 24 + 4 + 48 + 4 + 24 + 20, 1e-3f);
    // A horizontal fitter on a label takes the unwrapped width.
    auto* labelFitter = labels[0]->node()->AddComponent<ContentSizeFitter>();
    labelFitter->SetHorizontalFit(FitMode::PreferredSize);
    labels[0]->node()->GetComponent<ContentSizeFitter>();
    // Once outside the column, the label no longer has its width set by the group, so its own
    // fitter decides: four characters of 10 make 40.
    labels[0]->node()->SetParent(canvas);
    // The rebuild starts at the canvas because the label is now its direct child; rebuilding the
    // column would not reach it.
    LayoutRebuilder::ForceRebuildLayoutImmediate(canvas->GetRectTransform());
    EXPECT_NEAR(labels[0]->GetRectTransform()->Size().x, 40.0f, 1e-3f);
}

}  // namespace
}  // namespace cv::test
