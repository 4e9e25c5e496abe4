/*
 * Builds the title card's node tree and runs its timed course: shown at full opacity, held, faded,
 * hidden, then the stored callback is called. Show starts a tween sequence owned by the view; its
 * completion goes to Finish, as does the path without a location. The builder wires label, group
 * and icon into the view and leaves the card inactive until the first Show. A new Show replaces
 * both the running sequence and the pending callback.
 */
#include "village/windows/location_intro_view.h"

#include <utility>

#include "economy/player.h"
#include "engine/assets/assets.h"
#include "engine/assets/icon_map.h"
#include "engine/scene/node.h"
#include "engine/time/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "localisation/localizator.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/widgets/rounded_rect.h"

namespace cv {
namespace {

// The card sits in the upper half of the screen, over the village and clear of the HUD rows.
constexpr Vec2 CardAnchor{0.5f, 0.64f};
constexpr Vec2 CardSize{880.0f, 250.0f};
constexpr float BadgeSize = 170.0f;

RoundedRect* Rounded(Node* parent, const char* name, Color color, float radius) {
    RectTransform* rt = ui::MakeRect(parent, name);
    auto* shape = rt->node()->AddComponent<RoundedRect>();
    shape->SetColor(color);
    shape->SetRadius(radius);
    return shape;
}

}  // namespace

void LocationIntroView::Show(const Location* location, std::function<void()> callback) {
    // A sequence still running from an earlier Show would otherwise reach Finish partway through
    // this one, hiding the card early and spending the new callback.
    TweenManager::Main().KillTarget(this);
    onHide = std::move(callback);
    if (location == nullptr) {
        Finish();
        return;
    }
    node()->SetActive(true);
    // The last fade left alpha at 0, so a reused card would be active yet invisible without this.
    if (cg != nullptr) cg->SetAlpha(1.0f);
    if (label != nullptr) label->SetText(Localizator::Get(location->Id));
    if (icon != nullptr) {
        const bool drawn = Assets::Icons().Find(location->Id) != nullptr;
        icon->SetIcon(drawn ? location->Id : std::string());
        icon->node()->SetActive(drawn);
    }

    Sequence card = TweenManager::Main().MakeSequence(this);
    card.AppendInterval(HoldTime);
    if (cg != nullptr) {
        card.Append(DOFade(cg, 0.0f, FadeTime));
    } else {
        // With no group to fade the same time still passes, so the callback comes after 1.0 + 0.5
        // = 1.5 seconds either way.
        card.AppendInterval(FadeTime);
    }
    card.OnComplete([this] { Finish(); });
}

bool LocationIntroView::IsShown() const { return node()->ActiveInHierarchy(); }

void LocationIntroView::Finish() {
    node()->SetActive(false);
    // The callback leaves the member before it is called, so one that calls Show again can store
    // its successor without it being wiped here.
    std::function<void()> callback = std::move(onHide);
    onHide = nullptr;
    if (callback) callback();
}

// The sequence's completion captures this, so it must not outlive the view.
void LocationIntroView::OnDestroy() { TweenManager::Main().KillTarget(this); }

LocationIntroView* BuildLocationIntroView(Node* canvas) {
    RectTransform* root = ui::MakeRect(canvas, "locationIntroView");
    Node* card = root->node();
    auto* group = card->AddComponent<CanvasGroup>();
    // The card only tells where the player is; taps go through to the village under it.
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);

    RectTransform* frame = ui::MakeRect(card, "Card");
    frame->SetAnchors(CardAnchor, CardAnchor);
    frame->SetSizeDelta(CardSize);
    frame->SetAnchoredPosition({0.0f, 0.0f});
    Node* f = frame->node();
    RoundedRect* shadow = Rounded(f, "Shadow", palette::Shadow, 70.0f);
    shadow->GetRectTransform()->Stretch(-6.0f, -16.0f, -6.0f, 4.0f);
    Rounded(f, "Rim", palette::Honey, 70.0f);
    RoundedRect* fill = Rounded(f, "Fill", palette::Cream, 60.0f);
    fill->GetRectTransform()->Stretch(12.0f, 12.0f, 12.0f, 12.0f);

    Text* label = ui::MakeLabel(f, "label", "", 76.0f, palette::Cocoa, TextAnchor::MiddleCenter, true);
    // The larger top inset makes room for the badge, which hangs 85 - 10 = 75 units into the card;
    // the text centre drops from 125 to 107 above the card's foot.
    label->GetRectTransform()->Stretch(40.0f, 24.0f, 40.0f, 60.0f);
    label->SetWrap(false);

    // The village's own emblem, on a round badge over the card's top edge.
    RectTransform* badge = ui::MakeFixed(f, "Badge", {0.5f, 1.0f}, {0.0f, 10.0f}, {BadgeSize, BadgeSize});
    ui::MakeShape(badge->node(), "Rim", ShapeKind::Ellipse, palette::Honey);
    ShapeGraphic* disc = ui::MakeShape(badge->node(), "Fill", ShapeKind::Ellipse, palette::Paper);
    disc->GetRectTransform()->Stretch(10.0f, 10.0f, 10.0f, 10.0f);
    Image* icon = ui::MakeIcon(badge->node(), "icon", "");
    icon->GetRectTransform()->Stretch(30.0f, 30.0f, 30.0f, 30.0f);

    // Has to come after the last graphic is made, since it only reaches those already in the tree.
    for (Graphic* graphic : card->GetComponentsInChildren<Graphic>(true)) graphic->SetRaycastTarget(false);

    auto* view = card->AddComponent<LocationIntroView>();
    view->SetParts(label, group, icon);
    card->SetActive(false);
    return view;
}

}  // namespace cv
