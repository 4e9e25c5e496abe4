// A synthetic screen of 300 UI nodes (60 text labels, 40 icons, rows in layout groups inside a
// scroll view): the per-frame cost of layout plus pointer routing, and of building the draw
// list. The frame budget at 60 frames per second is 16.7 ms; layout and routing should stay
// well under half a millisecond.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/format.h"
#include "common/log.h"
#include "engine/draw/draw_builder.h"
#include "engine/input/event_handlers.h"
#include "engine/input/input_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace cv {
namespace {

class TapCounter : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { ++taps; }
    int taps = 0;
};

struct SyntheticScreen {
    std::vector<Text*> labels;
    int nodes = 0;
    int icons = 0;
};

RectTransform* AddRect(Node* parent, const std::string& name, SyntheticScreen& s) {
    ++s.nodes;
    return parent->CreateChild(name)->AddComponent<RectTransform>();
}

// 20 rows of: background + row layout, 2 icons, 3 labels, a button with a badge, and a few
// plain holders; inside a scroll view under a canvas with a top bar.
SyntheticScreen BuildScreen(Scene& scene) {
    SyntheticScreen s;
    Node* canvasNode = scene.CreateNode("Canvas");
    canvasNode->AddComponent<Canvas>();
    ++s.nodes;

    RectTransform* bar = AddRect(canvasNode, "TopBar", s);
    bar->SetAnchors({0, 1}, {1, 1});
    bar->SetPivot({0.5f, 1});
    bar->SetSizeDelta({0, 138});
    bar->node()->AddComponent<Image>()->SetColor(Color::Rgb(0x7A5230));
    bar->node()->AddComponent<HorizontalLayoutGroup>();

    RectTransform* view = AddRect(canvasNode, "Scroll", s);
    view->Stretch(20, 20, 20, 160);
    view->node()->AddComponent<Image>();
    view->node()->AddComponent<RectMask2D>();
    ScrollRect* scroll = view->node()->AddComponent<ScrollRect>();
    RectTransform* content = AddRect(view->node(), "Content", s);
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    auto* column = content->node()->AddComponent<VerticalLayoutGroup>();
    column->SetSpacing(12);
    column->SetChildForceExpand(true, false);
    content->node()->AddComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
    scroll->SetContent(content);
    scroll->SetHorizontal(false);

    for (int r = 0; r < 20; ++r) {
        RectTransform* row = AddRect(content->node(), "Row" + std::to_string(r), s);
        row->node()->AddComponent<Image>()->SetColor(Color::Rgb(0xFFF4DC));
        auto* layout = row->node()->AddComponent<HorizontalLayoutGroup>();
        layout->SetPadding({16, 16, 8, 8});
        layout->SetSpacing(8);
        layout->SetChildForceExpand(false, false);
        layout->SetChildAlignment(TextAnchor::MiddleLeft);
        row->node()->AddComponent<LayoutElement>()->SetPreferredHeight(120);
        for (int i = 0; i < 2; ++i) {
            RectTransform* icon = AddRect(row->node(), "Icon", s);
            icon->node()->AddComponent<Image>()->SetIcon(i == 0 ? "wood" : "stone");
            icon->node()->AddComponent<LayoutElement>()->SetPreferredWidth(96);
            ++s.icons;
        }
        for (int i = 0; i < 3; ++i) {
            RectTransform* label = AddRect(row->node(), "Label", s);
            Text* text = label->node()->AddComponent<Text>();
            text->SetFontSize(36);
            text->SetRaycastTarget(false);
            text->SetText(i == 0 ? "<b>Sawmill</b>" : "<sprite name=\"wood\"> +12/min");
            s.labels.push_back(text);
        }
        RectTransform* button = AddRect(row->node(), "Button", s);
        button->node()->AddComponent<Image>()->SetColor(Color::Rgb(0x58C867));
        button->node()->AddComponent<TapCounter>();
        button->node()->AddComponent<LayoutElement>()->SetPreferredWidth(160);
        RectTransform* badge = AddRect(button->node(), "Badge", s);
        badge->SetFixed({1, 1}, {0, 0}, {40, 40});
        badge->node()->AddComponent<Image>()->SetColor(Color::Rgb(0xE04040));
        // Plain holders (effects, anchors), as real rows carry.
        for (int i = 0; i < 4; ++i) {
            RectTransform* holder = AddRect(badge->node(), "Holder", s);
            holder->Stretch();
        }
    }
    // Fill up to 300 nodes with decorations on the top bar.
    while (s.nodes < 300) {
        RectTransform* deco = AddRect(bar->node(), "Deco", s);
        deco->node()->AddComponent<LayoutElement>()->SetPreferredWidth(10);
    }
    return s;
}

class UiBench {
public:
    UiBench() {
        Log::SetEcho(false);
        Screen::SetSize({540, 960});
        SceneManager& scenes = SceneManager::Main();
        scenes.Reset();
        scenes.Register("Bench", [this](Scene& scene) { screen = BuildScreen(scene); });
        scenes.LoadScene("Bench");
        scenes.LoadPendingNow();
    }
    ~UiBench() { SceneManager::Main().Reset(); }
    SyntheticScreen screen;
};

// One frame's layout pass and pointer routing: a finger held on the list moves (one raycast
// and drag step) and a tap lands on a row's button.
void BM_LayoutAndInput(benchmark::State& state) {
    UiBench bench;
    InputSystem input;
    const Vec2 button{400, 300};
    float y = 500;
    input.PointerDown(1, {270, y});
    for (auto _ : state) {
        LayoutRebuilder::RebuildAll(SceneManager::Main());
        y = y > 700 ? 500 : y + 3;
        input.PointerMove(1, {270, y});
        input.PointerDown(0, button);
        input.PointerUp(0, button);
    }
    input.PointerUp(1, {270, y});
    state.counters["nodes"] = bench.screen.nodes;
    state.counters["labels"] = static_cast<double>(bench.screen.labels.size());
    state.counters["icons"] = bench.screen.icons;
}
BENCHMARK(BM_LayoutAndInput)->Unit(benchmark::kMicrosecond);

void BM_BuildDrawList(benchmark::State& state) {
    UiBench bench;
    DrawList list;
    for (auto _ : state) {
        BuildDrawList(SceneManager::Main(), {540, 960}, list);
        benchmark::DoNotOptimize(&list);
    }
    state.counters["commands"] = static_cast<double>(list.Size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

// The same with every label's text changing each frame (counters ticking), so every text is
// parsed and laid out again.
void BM_BuildDrawListChangingTexts(benchmark::State& state) {
    UiBench bench;
    DrawList list;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < bench.screen.labels.size(); ++i) {
            bench.screen.labels[i]->SetText(Format("<sprite name=\"wood\"> +{0}/min", frame + static_cast<int>(i)));
        }
        BuildDrawList(SceneManager::Main(), {540, 960}, list);
        benchmark::DoNotOptimize(&list);
    }
}
BENCHMARK(BM_BuildDrawListChangingTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cv
