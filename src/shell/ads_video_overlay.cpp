/*
 * Shows the local service's video as a full-screen card with a countdown, a progress bar and a
 * close button. Ensure builds the node tree once and reuses it while it lives. Refresh then copies
 * the service's state to the screen, both on LateUpdate and right after a change made here. The
 * overlay keeps no timer or outcome of its own: closing only tells the service to finish, and the
 * service calls the game back in its next Update.
 */
#include "shell/ads_video_overlay.h"

#include <algorithm>
#include <cmath>

#include "common/format.h"
#include "engine/scene/node.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/ads_controller.h"
#include "shell/ads_local_service.h"
#include "shell/palette.h"
#include "shell/shape_graphic.h"
#include "shell/shell_button.h"
#include "shell/shell_ui.h"
#include "shell/singleton_utility.h"

namespace cv {
namespace {

constexpr Vec2 PanelSize{900.0f, 1240.0f};
constexpr Vec2 ScreenSize{780.0f, 420.0f};
constexpr float TrackWidth = 780.0f;
constexpr float TrackHeight = 40.0f;
// Gap between the track and its fill on every side, leaving a bar of 766 by 26 inside the 780 by
// 40 track.
constexpr float TrackInset = 7.0f;

// The overlay that Ensure reuses and Current returns; OnDestroy clears it so that a later Ensure
// builds a new one.
Ref<AdsVideoOverlay> current;

Text* Label(Node* parent, const char* name, const char* text, float size, Color colour, bool bold, float y,
            float height) {
    Text* label = ui::MakeLabel(parent, name, text, size, colour, TextAnchor::MiddleCenter, bold);
    // Labels are placed from the panel's top edge, so a negative y moves down. The width is 900 -
    // 100 = 800, which leaves 50 on each side.
    ui::Place(label->GetRectTransform(), {0.5f, 1.0f}, {0.0f, y}, {PanelSize.x - 100.0f, height});
    label->SetRaycastTarget(false);
    return label;
}

// A pretend advertisement: a little sky with the video sign and a cat watching it.
void BuildScreen(Node* panel) {
    RectTransform* screen = ui::MakeFixed(panel, "Screen", {0.5f, 1.0f}, {0.0f, -380.0f}, ScreenSize);
    ShapeGraphic* frame = ui::MakeShape(screen->node(), "Frame", ShapeKind::Box, palette::Slate, 36.0f);
    frame->SetRaycastTarget(false);
    ShapeGraphic* sky = ui::MakeShape(screen->node(), "Sky", ShapeKind::VerticalGradient, palette::White);
    sky->SetGradient(palette::SkyTop, palette::SkyLow);
    // An inset of 18 on each side leaves the frame visible as a border around a sky of 744 by 384.
    sky->GetRectTransform()->Stretch(18.0f, 18.0f, 18.0f, 18.0f);
    sky->SetRaycastTarget(false);
    ShapeGraphic* hill = ui::MakeShape(screen->node(), "Hill", ShapeKind::Ellipse, palette::Leaf);
    ui::Place(hill->GetRectTransform(), {0.5f, 0.0f}, {0.0f, 72.0f}, {ScreenSize.x - 80.0f, 100.0f});
    hill->SetRaycastTarget(false);
    Image* sign = ui::MakeIcon(screen->node(), "Icon", "video");
    ui::Place(sign->GetRectTransform(), {0.5f, 0.5f}, {0.0f, 30.0f}, {180.0f, 180.0f});
    sign->SetRaycastTarget(false);
    Image* cat = ui::MakeIcon(screen->node(), "Cat", "cat");
    ui::Place(cat->GetRectTransform(), {0.0f, 0.0f}, {140.0f, 126.0f}, {120.0f, 120.0f});
    cat->SetRaycastTarget(false);
    Image* sparkle = ui::MakeIcon(screen->node(), "Sparkle", "sparkle");
    ui::Place(sparkle->GetRectTransform(), {1.0f, 1.0f}, {-110.0f, -90.0f}, {90.0f, 90.0f});
    sparkle->SetRaycastTarget(false);
}

}  // namespace

// Safe to call for each video: an existing overlay is only refreshed, which shows its card again
// at once. Returns null when none exists and the application is quitting, so callers must allow
// for that.
AdsVideoOverlay* AdsVideoOverlay::Ensure() {
    if (AdsVideoOverlay* live = current.Get()) {
        live->Refresh();
        return live;
    }
    if (SingletonUtility::IsApplicationQuit) return nullptr;

    Node* canvas = ui::MakeCanvas(SceneManager::Main().KeptScene(), "AdsVideoOverlay", SortingOrder);
    // The card is a child of the canvas, while the component sits on the canvas itself. Refresh
    // can therefore hide everything visible without deactivating the node that carries the
    // component.
    Node* card = ui::MakeRect(canvas, "Card")->node();
    // Dims the game and takes every tap meant for it.
    ui::MakeShape(card, "Backdrop", ShapeKind::Box, Color{0.08f, 0.05f, 0.04f, 0.86f});

    RectTransform* panelRect =
        ui::MakePanel(card, "Panel", {0.5f, 0.5f}, {0.0f, 0.0f}, PanelSize, palette::Paper, 56.0f);
    Node* panel = panelRect->node();
    Label(panel, "Title", "Rewarded video", 60.0f, palette::Cocoa, true, -92.0f, 80.0f);
    BuildScreen(panel);

    ShapeGraphic* bubble = ui::MakeShape(panel, "CountdownBack", ShapeKind::Ellipse, palette::Honey);
    ui::Place(bubble->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -730.0f}, {200.0f, 200.0f});
    bubble->SetRaycastTarget(false);
    // Starts empty because the Refresh at the end of Ensure fills it in before the overlay is
    // returned.
    Text* countdown =
        ui::MakeLabel(bubble->node(), "countdown", "", 100.0f, palette::White, TextAnchor::MiddleCenter, true);
    countdown->SetOutline(true);
    countdown->SetOutlineColor(Color{0.35f, 0.2f, 0.05f, 0.6f});
    countdown->SetWrap(false);
    countdown->SetRaycastTarget(false);

    Label(panel, "Message", "Watch to the end for your reward", 40.0f, palette::Cocoa, false, -890.0f, 60.0f);

    ShapeGraphic* track =
        ui::MakeShape(panel, "ProgressTrack", ShapeKind::Box, Color{0.36f, 0.23f, 0.15f, 0.18f}, TrackHeight * 0.5f);
    ui::Place(track->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -980.0f}, {TrackWidth, TrackHeight});
    track->SetRaycastTarget(false);
    RectTransform* fillRect = ui::MakeRect(track->node(), "progress");
    fillRect->Stretch(TrackInset, TrackInset, TrackInset, TrackInset);
    auto* progress = fillRect->node()->AddComponent<Image>();
    progress->SetColor(palette::Leaf);
    progress->SetFilled(FillMethod::Horizontal, 0.0f);
    progress->SetRaycastTarget(false);

    Label(panel, "CloseNote", "Closing early skips the reward", 34.0f, palette::Bark, false, -1052.0f, 50.0f);
    ShellButton* close = MakeShellButton(panel, "OnCloseClick", "Close", {0.5f, 0.0f}, {0.0f, 96.0f}, {400.0f, 120.0f},
                                         palette::Terracotta, 46.0f);

    auto* overlay = canvas->AddComponent<AdsVideoOverlay>();
    // The parts must be set before the first Refresh, which skips any that are null and would
    // leave the card as built.
    overlay->SetParts(card, countdown, progress, close);
    // The lambda holds a plain pointer to the overlay. The button lives under the same canvas as
    // the component, so they belong to one node tree.
    close->OnClick.Subscribe([overlay] { overlay->OnCloseClick(); });
    current = overlay;
    overlay->Refresh();
    return overlay;
}

AdsVideoOverlay* AdsVideoOverlay::Current() {
    return current.Get();
}

// Looked up on each use instead of being stored, because the controller can be reset and made
// again. Current is asked rather than Instance so that drawing never creates a controller. The
// result is null when there is no controller or it runs another kind of service.
LocalRewardedVideoService* AdsVideoOverlay::LocalService() {
    AdsController* ads = AdsController::Current();
    return ads != nullptr ? dynamic_cast<LocalRewardedVideoService*>(&ads->Service()) : nullptr;
}

void AdsVideoOverlay::SetParts(Node* cardNode, Text* countdownLabel, Image* progressFill, ShellButton* closeButton) {
    card = cardNode;
    countdown = countdownLabel;
    progress = progressFill;
    close = closeButton;
}

void AdsVideoOverlay::Refresh() {
    const LocalRewardedVideoService* service = LocalService();
    const bool playing = service != nullptr && service->IsShowing();
    // The comparison limits SetActive to real changes, since this runs again and again while the
    // state stays the same.
    if (card != nullptr && card->ActiveSelf() != playing) card->SetActive(playing);
    if (!playing) return;
    const float length = service->Settings().VideoLength;
    const float left = service->SecondsLeft();
    // Whole seconds, rounded up: "1" until the very end, never "0" while it still plays.
    if (countdown != nullptr) countdown->SetText(Format("{0}", static_cast<int>(std::ceil(left))));
    // With a length of 3 and 2.25 seconds left, the bar is 1 - 0.75 = 0.25 full and the countdown
    // reads 3. A length of zero or less shows a full bar instead of dividing by it.
    if (progress != nullptr) progress->SetFillAmount(length > 0.0f ? 1.0f - left / length : 1.0f);
}

void AdsVideoOverlay::OnCloseClick() {
    // Passing false makes the outcome a failure, so no reward is earned. The service stops showing
    // at once, and the Refresh below hides the card without waiting for the failure callback.
    if (LocalRewardedVideoService* service = LocalService()) service->FinishVideo(false);
    Refresh();
}

// Reports what is on screen, not what the service is doing; the two can differ until the next
// Refresh.
bool AdsVideoOverlay::IsShowing() const {
    return card != nullptr && card->ActiveInHierarchy();
}

void AdsVideoOverlay::LateUpdate(float) {
    // The service does not announce the end of a video, so the overlay has to poll for it here.
    Refresh();
}

void AdsVideoOverlay::OnDestroy() {
    // The test keeps an overlay that is going away from clearing the reference to a different one.
    if (current == this) current.Reset();
}

}  // namespace cv
