/*
 * Registers one scene per layout id and, when such a scene opens, loads the layout, builds its
 * nodes and puts a title on top. A failed load ends the build early, leaving just the camera, the
 * title card and the first diagnostic. After a good load two components keep running: one refits
 * the camera to the ground in LateUpdate, the other holds a list of rank states per building and
 * steps through it on a shared timer. The balance is kept as a plain pointer by the registered
 * scenes, so it has to outlive them.
 */
#include "village/layout/layout_preview_scene.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/log.h"
#include "economy/game_data.h"
#include "engine/camera/camera.h"
#include "engine/draw/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/layout/location_layout_builder.h"
#include "village/layout/location_layout_checks.h"
#include "village/layout/location_layout_files.h"
#include "village/layout/location_layout_loader.h"
#include "village/layout/rank_piece.h"

namespace cv {
namespace {

// Keeps the whole ground in view whatever the window's shape.
class GroundFitCamera : public Component {
  public:
    GroundFitCamera(Camera* camera, Rect ground) : camera(camera), ground(ground) {}

  protected:
    void LateUpdate(float) override {
        const float margin = 1.02f;
        // The floor keeps the division below finite when the window has no width.
        const float aspect = std::max(0.01f, camera->Aspect());
        // Takes the larger of the half height and the half height needed to fit the width. A 40 by
        // 20 ground at aspect 1.6 gives max(10, 12.5) * 1.02 = 12.75, so the width decides.
        camera->SetOrthographicSize(std::max(ground.h * 0.5f, ground.w * 0.5f / aspect) * margin);
        const Vec2 c = ground.Center();
        camera->node()->SetLocalPosition({c.x, c.y, -10.0f});
    }

  private:
    Camera* camera;
    Rect ground;
};

// Holds every building at its showcase rank for a while, then steps all of them through
// 0, building, 1, building, ... max and round again.
class RankShowcase : public Component {
  public:
    static constexpr float FirstHold = 4.0f;
    static constexpr float StepTime = 2.0f;

    // Lists the states and shows the starting one at once. With maxRank 2 they are 0, 0 building,
    // 1, 1 building, 2, and a showcase rank of 1 starts at index 2. maxRank must be at least 0, or
    // the list is empty and Show has nothing to index.
    void Add(Node* view, int showcaseRank, int maxRank) {
        Entry entry{view, {}, 0};
        for (int rank = 0; rank <= maxRank; ++rank) {
            if (rank == showcaseRank) entry.at = static_cast<int>(entry.states.size());
            entry.states.push_back({rank, false});
            if (rank < maxRank) entry.states.push_back({rank, true});
        }
        entries.push_back(std::move(entry));
        Show(entries.back());
    }

  protected:
    void Update(float dt) override {
        wait -= dt;
        if (wait > 0.0f) return;
        // The wait is set afresh, not carried over, so a long frame still makes a single step.
        wait = StepTime;
        for (Entry& entry : entries) {
            // Lists differ in length with the maximum rank, so buildings wrap round at different
            // times.
            entry.at = (entry.at + 1) % static_cast<int>(entry.states.size());
            Show(entry);
        }
    }

  private:
    struct Entry {
        Node* view;
        std::vector<std::pair<int, bool>> states;  // rank, under construction
        int at;
    };

    static void Show(const Entry& entry) {
        const auto [rank, building] = entry.states[static_cast<std::size_t>(entry.at)];
        ShowBuildingRank(entry.view, rank, building);
    }

    std::vector<Entry> entries;
    float wait = FirstHold;
};

// Without the balance, the highest rank any piece names.
int MaxRankFromPieces(const LayoutBuildingView& view) {
    int maxRank = 1;
    for (const LayoutRankPiece& piece : view.RankPieces) maxRank = std::max(maxRank, piece.Value);
    return maxRank;
}

void BuildTitle(Scene& scene, const std::string& locationId, const std::string& problem) {
    Node* canvas = ui::MakeCanvas(scene, "PreviewCanvas", 0);
    RectTransform* card =
        ui::MakePanel(canvas, "TitleCard", {0.5f, 1.0f}, {0.0f, -90.0f}, {640.0f, 120.0f}, palette::Paper, 40.0f);
    Text* title =
        ui::MakeLabel(card->node(), "Title", locationId, 54.0f, palette::Cocoa, TextAnchor::MiddleCenter, true);
    ui::Localize(title, locationId);
    if (!problem.empty()) {
        Text* error = ui::MakeLabel(canvas, "Problem", problem, 34.0f, palette::Terracotta);
        ui::Place(error->GetRectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 600.0f});
    }
}

}  // namespace

// A built slot keeps its starting rank, capped at the maximum. The others cycle by index: with
// maxRank 3, indexes 0, 1, 2, 3 give ranks 1, 2, 3, 1.
int ShowcaseRank(int startRank, int maxRank, int index) {
    if (maxRank <= 0) return 0;
    if (startRank > 0) return std::min(startRank, maxRank);
    return 1 + index % maxRank;
}

void RegisterLayoutPreviews(SceneManager& scenes, const std::filesystem::path& dataDir, const Balance* balance) {
    for (const std::string& id : LayoutIdsIn(dataDir)) {
        scenes.Register(LayoutPreviewScenePrefix + id,
                        [id, balance](Scene& scene) { BuildLayoutPreview(scene, id, balance); });
    }
}

void BuildLayoutPreview(Scene& scene, const std::string& locationId, const Balance* balance) {
    Node* cameraNode = scene.CreateNode("Camera");
    cameraNode->SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto* camera = cameraNode->AddComponent<Camera>();

    LocationLayoutLoadResult loaded = LoadLocationLayoutAsset(locationId);
    if (!loaded.Ok()) {
        const std::vector<std::string> lines = loaded.Diagnostics.Lines();
        for (const std::string& line : lines) Log::Error(line);
        BuildTitle(scene, locationId, lines.empty() ? "The layout did not load." : lines.front());
        return;
    }
    // This refers into the load result, which lives to the end of the function; the camera
    // component takes its rectangle by value and does not depend on it.
    const LocationLayout& layout = *loaded.Layout;
    camera->SetBackgroundColor(layout.SkyColor);
    cameraNode->AddComponent<GroundFitCamera>(camera, layout.GroundBounds());

    Node* root = scene.CreateNode("Layout");
    const BuiltLocationLayout built = BuildLocationLayout(root, layout);
    // The village screen makes the tap boxes see-through; so does the preview.
    for (const BuiltBuildingView& view : built.Buildings) {
        // A view without a placeholder has no renderer on its own node, hence the test.
        if (auto* placeholder = view.View->GetComponent<SpriteRenderer>()) placeholder->SetColor(Color::Clear());
    }

    const LocationInfo* location = balance != nullptr ? balance->FindLocation(locationId) : nullptr;
    auto* showcase = root->AddComponent<RankShowcase>();
    for (std::size_t i = 0; i < built.Buildings.size(); ++i) {
        const BuiltBuildingView& view = built.Buildings[i];
        const LocationSlotInfo* slot = nullptr;
        if (location != nullptr) {
            for (const LocationSlotInfo& s : location->Slots) {
                if (s.Id == view.SlotId) slot = &s;
            }
            if (slot == nullptr) {
                // Not a slot of the balance: the village screen hides it.
                view.View->SetActive(false);
                continue;
            }
        }
        // The builder makes one view per layout building in the same order, so i indexes both
        // lists.
        const int maxRank =
            slot != nullptr ? MaxRankOf(*location, view.SlotId) : MaxRankFromPieces(layout.Buildings[i]);
        const int startRank = slot != nullptr ? slot->Rank : 0;
        showcase->Add(view.View, ShowcaseRank(startRank, maxRank, static_cast<int>(i)), maxRank);
    }
    BuildTitle(scene, locationId, "");
}

}  // namespace cv
