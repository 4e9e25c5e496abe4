/*
 * Keeps one world map alive and sets it up afresh for each opening. Show finds the live map or
 * instantiates the template, then passes the player and optional next village to Init, which
 * resets the lock, panel, pins, zoom and scroll position in that order. A static reference,
 * claimed in Awake and released in OnDestroy, is how later calls find the map. While a player is
 * watched, a location change locks the visible window until the next Init.
 */
#include "village/windows/map_view_controller.h"

#include "common/log.h"
#include "economy/game_context.h"
#include "economy/game_data.h"
#include "economy/player.h"
#include "engine/assets/templates.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "village/game_scroll_rect.h"
#include "village/widgets/tooltip_view_controller.h"
#include "village/windows/map_location_pin.h"
#include "village/windows/map_view_builder.h"
#include "village/windows/new_location_view.h"

namespace cv {

void MapViewController::Show(Player* player, const LocationInfo* nextLocation) {
    MapViewController* map = Instance();
    if (map == nullptr) {
        // The template must be registered before Instantiate can build it. The new map is then
        // picked up through Instance, which relies on Awake having claimed the static reference.
        RegisterTemplate();
        Templates::Instantiate(TemplateName, nullptr);
        map = Instance();
    }
    if (map == nullptr) {
        Log::Warning("MapViewController: the map could not be made");
        return;
    }
    map->Init(player, nextLocation);
}

MapViewController* MapViewController::Instance() {
    MapViewController* live = instance.Get();
    // A map whose component or node is already marked destroyed counts as absent, so Show can
    // build a replacement before the old one has had its OnDestroy.
    return live != nullptr && !live->IsDestroyed() && !live->node()->IsDestroyed() ? live : nullptr;
}

void MapViewController::RegisterTemplate() {
    if (Templates::IsRegistered(TemplateName)) return;
    // The balance is looked up inside the factory, so each build uses the one current at that
    // moment, not the one at registration.
    Templates::Register(std::string(TemplateName),
                        [](Node* parent) { return BuildMapView(parent, GameContext::CurrentBalance()); });
}

void MapViewController::Awake() {
    if (Instance() != nullptr && instance.Get() != this) {
        // One map at a time: a second one gives way to the first.
        node()->Destroy();
        return;
    }
    instance = Ref<MapViewController>(this);
}

void MapViewController::OnDestroy() {
    Unwatch();
    // A rejected duplicate is destroyed too, and must not clear the reference to the map that
    // stays.
    if (instance.Get() == this) instance.Reset();
}

void MapViewController::Init(Player* value, const LocationInfo* nextLocation) {
    // Undoes what OnLocationChanged locked: the flag here and the group's interactable state
    // below. Without both, a reused map would stay dead to taps.
    travelling = false;
    Watch(value);
    node()->SetActive(true);
    if (parts.group != nullptr) {
        parts.group->SetInteractable(true);
        parts.group->SetAlpha(1.0f);
    }
    // A map opened to move on cannot be closed: the new village's panel is the way on.
    if (parts.closeButton != nullptr) parts.closeButton->SetActive(nextLocation == nullptr);
    if (parts.header != nullptr) parts.header->SetActive(nextLocation == nullptr);
    NewLocationView* panel = parts.newLocationView;
    if (panel != nullptr) {
        if (nextLocation != nullptr) {
            panel->Show(value, nextLocation);
        } else {
            panel->Hide();
        }
    }

    for (MapLocationPin* pin : parts.pins) {
        // Requiring a panel here keeps the callback from ever capturing a null one. A tap on the
        // upcoming pin then runs the same OnClick, with the same guards, as a tap on the card.
        const bool isNext = nextLocation != nullptr && panel != nullptr && pin->Id() == nextLocation->Id;
        pin->SetUpcoming(isNext, isNext ? std::function<void()>([panel] { panel->OnClick(); })
                                        : std::function<void()>());
        pin->Init(value, balance);
    }

    if (parts.scrollView != nullptr) {
        parts.scrollView->StopMovement();
        // The zoom is reset before CenterOn, which reads the current scale to work out its offset.
        // The pins are initialised earlier still, because CenterOn ignores an inactive one.
        parts.scrollView->Zoom(1.0f);
    }
    const MapLocationPin* focus = nextLocation != nullptr ? FindPin(nextLocation->Id) : nullptr;
    // Falls back to the player's present village when there is no next one or it has no pin. If
    // that fails as well, CenterOn gets null and leaves the scroll position alone.
    if (focus == nullptr && value != nullptr) focus = FindPin(value->CurrentLocationId);
    CenterOn(focus, nextLocation != nullptr ? PanelShift : 0.0f);
}

void MapViewController::Hide() {
    TooltipViewController::HideHint();
    node()->SetActive(false);
}

bool MapViewController::IsShown() const { return node()->ActiveInHierarchy(); }

MapLocationPin* MapViewController::FindPin(std::string_view id) const {
    for (MapLocationPin* pin : parts.pins) {
        if (pin->Id() == id) return pin;
    }
    return nullptr;
}

Vec2 MapViewController::MapPointOf(const MapLocationPin* pin) {
    const RectTransform* rt = pin != nullptr ? pin->node()->GetRectTransform() : nullptr;
    return rt != nullptr ? rt->AnchoredPosition() : Vec2{};
}

void MapViewController::CenterOn(const MapLocationPin* pin, float shift) {
    GameScrollRect* scroll = parts.scrollView;
    if (scroll == nullptr || pin == nullptr || !pin->node()->ActiveSelf()) return;
    const float scale = scroll->Scale();
    // Written as a negation so that a NaN scale is turned away along with zero and negative ones,
    // before the division below.
    if (!(scale > 0.0f)) return;
    // The middle of the view goes `shift` view units below the pin, so the pin shows above it.
    const Vec2 centre = MapPointOf(pin) - Vec2{0.0f, shift / scale};
    scroll->StopMovement();
    scroll->SetNormalizedPosition(scroll->GetScrollOffsetFor(centre, scale));
}

void MapViewController::Watch(Player* value) {
    // Reopening for the same player keeps the existing subscription, so the handler is never
    // registered twice.
    if (value == player) return;
    Unwatch();
    player = value;
    if (player != nullptr) {
        locationChangedHandle = player->OnLocationChanged.Subscribe([this] { OnLocationChanged(); });
    }
}

void MapViewController::Unwatch() {
    // Unsubscribing goes through the stored pointer, so a watched player must still exist when the
    // map switches players or is destroyed.
    if (player != nullptr && locationChangedHandle != 0) player->OnLocationChanged.Unsubscribe(locationChangedHandle);
    locationChangedHandle = 0;
    player = nullptr;
}

void MapViewController::OnLocationChanged() {
    if (!IsShown()) return;
    // The screen reloads for the new location in a moment; until then the map takes no taps, so
    // a second tap cannot send the player somewhere else on the way.
    travelling = true;
    if (parts.group != nullptr) parts.group->SetInteractable(false);
}

}  // namespace cv
