/*
 * Builds a single panel of resource bars, refreshes it when the player or location changes, and
 * lays out its active bars every frame. Ensure is the entry point: it reuses the live panel or
 * calls Build, then reads the shared instance, so it relies on Awake having recorded the component
 * by then. InitBars remembers the player and location it worked for, and Update compares both with
 * the current ones to decide whether to run it again. LateUpdate then has Arrange place whatever
 * bars are active at that moment.
 */
#include "village/widgets/resources_canvas.h"

#include <vector>

#include "economy/game_context.h"
#include "economy/game_data.h"
#include "economy/player.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "shell/shell_ui.h"
#include "village/widgets/resource_view_bar.h"

namespace cv {
namespace {

// Starting height of the panel until SetOffset is called. The bars hang from the top edge, so a
// negative value moves them down.
constexpr float DefaultOffset = -138.0f;

// The panel's bars, left to right: village goods, then currencies, then the mini-games' tools.
constexpr ResourceId BarTypes[] = {
    ResourceId::Wood,   ResourceId::Stone,   ResourceId::Plank,    ResourceId::Wheat, ResourceId::Brick,
    ResourceId::Coin,   ResourceId::Gem,     ResourceId::GemRed,   ResourceId::GemBlue, ResourceId::GemGreen,
    ResourceId::Shovel, ResourceId::Pick,    ResourceId::Drill,    ResourceId::Explosives,
};

bool HasCapacity(ResourceId type) { return type == ResourceId::Shovel || type == ResourceId::Pick; }

}  // namespace

ResourcesCanvas* ResourcesCanvas::Instance() { return instance.Get(); }

ResourcesCanvas* ResourcesCanvas::Ensure(const Balance* balance) {
    if (ResourcesCanvas* live = instance.Get()) {
        // A null balance never replaces the one in use; such a call only checks for a changed
        // player or location.
        if (balance != nullptr && balance != live->balance) {
            live->balance = balance;
            live->InitBars();
        } else {
            // A scene asking again may come with another player or village.
            live->Update(0.0f);
        }
        return live;
    }
    Build(balance);
    // Build's return value is not enough here: Awake decides which component becomes the shared
    // instance, so the result is read from there and may be null.
    ResourcesCanvas* made = instance.Get();
    if (made != nullptr) {
        made->InitBars();
        made->Arrange();
    }
    return made;
}

Node* ResourcesCanvas::Build(const Balance* balance) {
    Node* root = ui::MakeCanvas(SceneManager::Main().KeptScene(), "ResourcesCanvas", SortingOrder);
    RectTransform* bars = ui::MakeRect(root, "ResourcesBars");
    bars->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    bars->SetPivot({0.5f, 1.0f});
    bars->SetSizeDelta({0.0f, BarHeight});
    bars->SetAnchoredPosition({0.0f, DefaultOffset});
    for (ResourceId type : BarTypes) {
        ResourceViewBar* bar =
            MakeResourceViewBar(bars->node(), type, {0.5f, 1.0f}, {0.0f, -BarHeight * 0.5f}, {BarMinWidth, BarHeight});
        bar->SetWithCapacity(HasCapacity(type));
        bar->SetAlwaysVisible(false);
    }
    // The balance and bar holder are assigned after the component is attached, so Awake must not
    // depend on them. InitBars and Arrange return early while the holder is still null.
    auto* canvas = root->AddComponent<ResourcesCanvas>();
    canvas->balance = balance;
    canvas->resourcesBars = bars;
    return root;
}

void ResourcesCanvas::Awake() {
    ResourcesCanvas* live = instance.Get();
    // The first panel wins: a second one destroys its own node and leaves the shared reference
    // alone.
    if (live != nullptr && live != this) {
        node()->Destroy();
        return;
    }
    instance = Ref<ResourcesCanvas>(this);
    SceneManager::Main().DontDestroyOnLoad(node()->Root());
}

void ResourcesCanvas::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the panel that is still live.
    if (instance.Get() == this) instance.Reset();
}

void ResourcesCanvas::Start() {
    // Ensure normally initialises the bars before this runs; the flag stops the work being done
    // twice.
    if (!barsInitialised) InitBars();
}

// Gathers the location's listed resources and whatever its slots' buildings produce. Names are
// lower-cased so that InitBars can match them against Resource::Key. A null argument or an unknown
// location gives an empty set, which leaves no bar always visible.
std::set<std::string> ResourcesCanvas::AlwaysVisibleTypes(const Balance* balance, const Player* player) {
    std::set<std::string> types;
    if (balance == nullptr || player == nullptr) return types;
    const LocationInfo* info = balance->FindLocation(player->CurrentLocationId);
    if (info == nullptr) return types;
    for (const KeyValueItem& item : info->Resources) types.insert(ToLowerInvariant(item.Type));
    for (const LocationSlotInfo& slot : info->Slots) {
        if (slot.BuildingInfo == nullptr) continue;
        if (auto product = slot.BuildingInfo->Variables.GetString("resource")) types.insert(ToLowerInvariant(*product));
    }
    // The castle's gold has its own bar, and time is never a purse item.
    types.erase(Resource::Key(ResourceId::Gold));
    types.erase(Resource::Key(ResourceId::Time));
    return types;
}

void ResourcesCanvas::InitBars() {
    if (resourcesBars == nullptr) return;
    player = GameContext::CurrentPlayer();
    // The location is copied, not referenced, so that Update can notice when the player's own
    // value changes.
    locationId = player != nullptr ? player->CurrentLocationId : std::string();
    const std::set<std::string> always = AlwaysVisibleTypes(balance, player);
    Node* holder = resourcesBars->node();
    for (int i = 0; i < holder->ChildCount(); ++i) {
        auto* bar = holder->GetChild(i)->GetComponent<ResourceViewBar>();
        if (bar == nullptr) continue;
        bar->SetAlwaysVisible(always.contains(Resource::Key(bar->ResourceType())));
        bar->Init(balance, player);
    }
    barsInitialised = true;
}

void ResourcesCanvas::SetOffset(int offset) {
    if (resourcesBars != nullptr) resourcesBars->SetAnchoredPositionY(static_cast<float>(offset));
}

void ResourcesCanvas::Update(float) {
    Player* current = GameContext::CurrentPlayer();
    // Losing the player altogether is caught by the pointer comparison below, so this test needs
    // to handle only a present player.
    const bool moved = current != nullptr && current->CurrentLocationId != locationId;
    if (current != player || moved) InitBars();
}

// Bars can appear, vanish or change width at any time, so the layout is recomputed each frame
// instead of on request.
void ResourcesCanvas::LateUpdate(float) { Arrange(); }

void ResourcesCanvas::Arrange() {
    if (resourcesBars == nullptr) return;
    std::vector<RectTransform*> shown;
    Node* holder = resourcesBars->node();
    float total = 0.0f;
    for (int i = 0; i < holder->ChildCount(); ++i) {
        Node* child = holder->GetChild(i);
        if (!child->ActiveSelf() || child->IsDestroyed() || child->GetRectTransform() == nullptr) continue;
        if (!shown.empty()) total += Spacing;
        total += child->GetRectTransform()->SizeDelta().x;
        shown.push_back(child->GetRectTransform());
    }
    // Usable width between the side margins, for example 1080 - 40 = 1040. It never drops below
    // one minimum bar width, even when the holder is very narrow.
    const float room = std::max(BarMinWidth, resourcesBars->Width() - 2.0f * SideMargin);

    // One row when the bars fit, shrunk a little if need be; beyond that they wrap at full size,
    // a bar that would overflow the width starting the next row.
    const float scale = total > room && total * MinRowScale <= room ? room / total : 1.0f;
    // With 1040 of room, a total of 1200 would need 1020 at the smallest scale, so it stays on one
    // row at about 0.867 and the row is 72.8 high. A total of 1300 would need 1105, so the scale
    // stays 1 and the bars wrap.
    const float rowHeight = BarHeight * scale;
    std::size_t start = 0;
    int row = 0;
    while (start < shown.size()) {
        std::size_t end = start;
        float width = 0.0f;
        while (end < shown.size()) {
            const float w = shown[end]->SizeDelta().x * scale;
            const float next = end == start ? w : width + Spacing * scale + w;
            // The end > start test lets every row take at least one bar, so the outer loop always
            // advances even if a single bar is wider than the room.
            if (end > start && next > room) break;
            width = next;
            ++end;
        }
        float x = -width * 0.5f;
        // Vertical centre of the row, measured down from the holder's top: -42 for the first
        // full-size row and -138 for the second.
        const float y = -(static_cast<float>(row) * (rowHeight + Spacing) + rowHeight * 0.5f);
        for (std::size_t i = start; i < end; ++i) {
            RectTransform* rt = shown[i];
            // Scaling goes through the local scale and leaves the size delta alone, so the next
            // frame measures the same widths and the shrinking does not compound. Two 150-wide
            // bars at scale 1 span 312 and get centres at -81 and 81.
            const float w = rt->SizeDelta().x * scale;
            rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
            rt->SetPivot({0.5f, 0.5f});
            rt->SetAnchoredPosition({x + w * 0.5f, y});
            rt->node()->SetLocalScale({scale, scale, 1.0f});
            x += w + Spacing * scale;
        }
        start = end;
        ++row;
    }
}

}  // namespace cv
