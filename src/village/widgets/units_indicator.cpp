/*
 * Shows how many workers the current location's buildings hold against how many they could hold.
 * Update finds the location, sums both figures over its slots on each frame and passes them to the
 * label and the fill bar. MakeUnitsIndicator builds the pill and hands those two parts to the
 * component through SetParts.
 */
#include "village/widgets/units_indicator.h"

#include <algorithm>

#include "common/format.h"
#include "economy/building_helper.h"
#include "economy/game_context.h"
#include "economy/key_value_list.h"
#include "economy/player.h"
#include "economy/rounding.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/widgets/pill.h"
#include "village/widgets/rounded_rect.h"

namespace cv {
namespace {

constexpr Vec2 Size{300.0f, 104.0f};
constexpr Color TrackColor = Color::Rgb(0xEADCC6);

// The first value of the last level of the building's "workers" upgrade; 0 without one.
float MostWorkers(const BuildingInfo& info) {
    for (const BuildingUpgradeInfo& upgrade : info.Upgrades) {
        if (!EqualsIgnoreCase(upgrade.Id, "workers")) continue;
        // back() on an empty vector is undefined, so an upgrade without levels counts as 0.
        return upgrade.Levels.empty() ? 0.0f : upgrade.Levels.back().Value();
    }
    return 0.0f;
}

}  // namespace

void UnitsIndicator::Update(float) {
    Player* current = GameContext::CurrentPlayer();
    // Until the screen's start has made the village's record there is none to find: look again.
    if (!lookedUp || current != player || location == nullptr) {
        // Remembering the player along with the location lets the check above notice a change of
        // player and drop the old location pointer.
        player = current;
        location = current != nullptr ? current->CurrentLocation() : nullptr;
        lookedUp = true;
    }
    if (location == nullptr) return;

    int count = 0;
    float total = 0.0f;
    for (const auto& slot : location->Slots) {
        const Building* building = slot->Building.get();
        // A slot without a building, or a building without info, adds to neither figure.
        if (building == nullptr || building->Info() == nullptr) continue;
        const BuildingInfo& info = *building->Info();
        total += MostWorkers(info);
        // Each building is rounded before it is added, with halves going to the even number: two
        // buildings at 2.5 give 2 + 2 = 4, not 5. The total stays unrounded.
        count += RoundHalfToEven(BuildingHelper::GetVariableValue(*building, info, "workers", 0.0f, true));
    }
    if (label != nullptr) {
        std::string text = Format("{0}/{1}", count, total);
        // The text is rebuilt every frame but handed to the label only when it differs.
        if (label->GetText() != text) label->SetText(std::move(text));
    }
    // A total of 0 would divide by zero, so the bar then keeps its last amount. 3 of 12 fills
    // 0.25, and a count above the total stops at 1.
    if (filler != nullptr && total > 0.0f) filler->SetFillAmount(std::clamp(static_cast<float>(count) / total, 0.0f, 1.0f));
}

UnitsIndicator* MakeUnitsIndicator(Node* parent, Vec2 anchor, Vec2 position) {
    RectTransform* root = pill::Make(parent, "UnitsIndicator", anchor, position, Size);
    pill::IconSeatAtLeft(root->node(), "cat", Size.y);

    const float left = pill::ContentLeft(Size.y) + 14.0f;
    Text* label = ui::MakeLabel(root->node(), "Label", "0/0", 42.0f, palette::Cocoa, TextAnchor::MiddleCenter, true);
    label->SetWrap(false);
    label->GetRectTransform()->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    label->GetRectTransform()->SetOffsets({left, 34.0f}, {-26.0f, -8.0f});

    RoundedRect* track = pill::Rounded(root->node(), "Track", TrackColor, 9.0f);
    track->GetRectTransform()->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    // The track runs from 16 to 34 above the pill's bottom edge, just under the label, whose lower
    // offset is also 34. At 18 high, its radius of 9 gives round ends.
    track->GetRectTransform()->SetOffsets({left, 16.0f}, {-28.0f, 34.0f});
    RectTransform* fillRect = ui::MakeRect(track->node(), "Filler");
    fillRect->Stretch(4.0f, 4.0f, 4.0f, 4.0f);
    auto* filler = fillRect->node()->AddComponent<Image>();
    filler->SetColor(palette::Leaf);
    filler->SetFilled(FillMethod::Horizontal, 0.0f);
    filler->SetRaycastTarget(false);

    auto* indicator = root->node()->AddComponent<UnitsIndicator>();
    indicator->SetParts(label, filler);
    return indicator;
}

}  // namespace cv
