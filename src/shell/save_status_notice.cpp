/*
 * Shows a banner while the save controller reports that its last save failed, and hides it
 * otherwise. Ensure builds the canvas, panel, icon and label once and leaves the panel hidden;
 * from then on Update calls Refresh, which polls the controller instead of waiting to be told. The
 * file-level pointer ties Ensure, Current and OnDestroy to one instance. What is on screen is
 * remembered in showing and shownKind, so Refresh touches the scene only when something changes.
 */
#include "shell/save_status_notice.h"

#include "engine/scene/node.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "localisation/localizator.h"
#include "persistence/save_controller.h"
#include "shell/game_save_controller.h"
#include "shell/palette.h"
#include "shell/shape_graphic.h"
#include "shell/shell_ui.h"

namespace cv {
namespace {

SaveStatusNotice* current = nullptr;

// Falls back to the English text when the key is not localizable or its lookup fails.
std::string Say(const char* key, const char* english) {
    std::string text;
    if (Localizator::IsLocalizable(key) && Localizator::TryGet(key, text)) return text;
    return english;
}

}  // namespace

SaveStatusNotice* SaveStatusNotice::Ensure() {
    if (current != nullptr) return current;
    Node* canvas = ui::MakeCanvas(SceneManager::Main().KeptScene(), "SaveStatusNotice", SortingOrder);
    auto* notice = canvas->AddComponent<SaveStatusNotice>();
    // Under the resource bars, across the screen: seen on every screen without hiding its buttons.
    RectTransform* pill = ui::MakePanel(canvas, "Pill", {0.5f, 1.0f}, {0.0f, -330.0f}, {1000.0f, 150.0f},
                                        palette::Cream, 40.0f);
    notice->pill = pill->node();
    // The fill must not catch presses meant for the buttons underneath it.
    if (ShapeGraphic* fill = ui::PanelFill(pill)) fill->SetRaycastTarget(false);
    Image* icon = ui::MakeIcon(notice->pill, "Icon", "warning");
    ui::Place(icon->GetRectTransform(), {0.0f, 0.5f}, {75.0f, 0.0f}, {80.0f, 80.0f});
    notice->message = ui::MakeLabel(notice->pill, "Message", "", 34.0f, palette::Cocoa, TextAnchor::MiddleLeft);
    ui::Place(notice->message->GetRectTransform(), {0.0f, 0.5f}, {140.0f, 0.0f}, {830.0f, 140.0f}, {0.0f, 0.5f});
    // Only the pill is hidden. The component sits on the canvas node above it, which stays active
    // so that Update can notice a failure.
    notice->pill->SetActive(false);
    current = notice;
    return notice;
}

SaveStatusNotice* SaveStatusNotice::Current() {
    return current;
}

void SaveStatusNotice::OnDestroy() {
    // Another instance going away must not clear the registered one. Once cleared, the next Ensure
    // builds a new notice.
    if (current == this) current = nullptr;
}

bool SaveStatusNotice::IsShowing() const {
    return showing;
}

// Refresh does not clear the label when it hides the pill, so this can still return the last
// message; ask IsShowing whether it is on screen.
std::string SaveStatusNotice::MessageText() const {
    return message != nullptr ? message->GetText() : std::string();
}

std::string SaveStatusNotice::MessageFor(SaveProblemKind kind) {
    switch (kind) {
        case SaveProblemKind::ReadOnly:
            return Say("save_notice_read_only",
                       "Not saving: your save file has become read-only. Everything up to the last save is safe; "
                       "the game keeps trying.");
        case SaveProblemKind::DiskFull:
            return Say("save_notice_disk_full",
                       "Not saving: the disk is full. Everything up to the last save is safe; the game keeps "
                       "trying.");
        case SaveProblemKind::Locked:
            return Say("save_notice_locked",
                       "Not saving: another program is using your save. Everything up to the last save is safe; "
                       "the game keeps trying.");
        case SaveProblemKind::PlayerTooLarge:
            return Say("save_notice_too_large",
                       "Not saving: your village has grown too large to save. Everything up to the last save is "
                       "safe.");
        default:
            return Say("save_notice_other",
                       "Not saving: your progress could not be written. Everything up to the last save is safe; "
                       "the game keeps trying.");
    }
}

void SaveStatusNotice::Update(float) {
    Refresh();
}

void SaveStatusNotice::Refresh() {
    // Instance() can create a controller, so it is asked only once the game has started its own.
    SaveController* save = GameSaveControllerStarted() ? SaveController::Instance() : nullptr;
    const bool failing = save != nullptr && save->Player() != nullptr && save->LastSaveFailed();
    if (!failing) {
        if (showing) pill->SetActive(false);
        showing = false;
        shownKind.reset();
        return;
    }
    const auto problem = save->Problem();
    // A failed save that gives no problem is shown with the general message.
    const SaveProblemKind kind = problem ? problem->Kind : SaveProblemKind::Other;
    // The text is set before the pill appears, so an old reason is not shown. If DiskFull turns
    // into Locked while showing, only the text changes; if the kind stays the same, neither call
    // is made.
    if (!showing || shownKind != kind) message->SetText(MessageFor(kind));
    if (!showing) pill->SetActive(true);
    showing = true;
    shownKind = kind;
}

}  // namespace cv
