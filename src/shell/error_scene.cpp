#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "localisation/localizator.h"
#include "localisation/localize_text.h"
#include "shell/error_controller.h"
#include "shell/game_scenes.h"
#include "shell/palette.h"
#include "shell/shell_button.h"
#include "shell/shell_ui.h"

namespace cv {

ErrorController* BuildErrorScene(Scene& scene) {
    Node* canvas = ui::MakeCanvas(scene, "ErrorCanvas", 0);
    ShapeGraphic* backdrop = ui::MakeShape(canvas, "Backdrop", ShapeKind::VerticalGradient, Color::White());
    backdrop->SetGradient(Color::Rgb(0xF7C59F), Color::Rgb(0xFCE9D2));

    RectTransform* panel =
        ui::MakePanel(canvas, "Panel", {0.5f, 0.5f}, {0.0f, 40.0f}, {940.0f, 980.0f}, palette::Paper, 48.0f);
    Node* p = panel->node();
    Image* icon = ui::MakeIcon(p, "Icon", "cat_sleeping");
    ui::Place(icon->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -140.0f}, {180.0f, 180.0f});
    Text* heading = ui::MakeLabel(p, "Heading", "This village could not be opened", 56.0f,
                                  palette::Terracotta, TextAnchor::MiddleCenter, true);
    ui::Place(heading->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -300.0f}, {880.0f, 140.0f});
    ui::Localize(heading, "error_heading");
    Text* body =
        ui::MakeLabel(p, "Message",
                      "Part of the game's data is missing, so the cats cannot find their way home.\n\n"
                      "Starting over deletes your saved progress, your language choice and your cloud "
                      "sign-in, and begins a brand-new village.",
                      36.0f, palette::Cocoa, TextAnchor::UpperCenter);
    ui::Place(body->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -400.0f}, {840.0f, 420.0f}, {0.5f, 1.0f});
    ui::Localize(body, "error_message");

    auto* controller = scene.CreateNode("ErrorController")->AddComponent<ErrorController>();
    ShellButton* reset = MakeShellButton(p, "ClearButton", "Delete save and start over", {0.5f, 0.0f},
                                         {0.0f, 130.0f}, {760.0f, 140.0f}, palette::Terracotta, 42.0f);
    LocalizeText* resetText = ui::Localize(reset->Label(), "error_clear_button");
    Ref<ErrorController> target(controller);
    reset->OnClick.Subscribe([target, reset, resetText] {
        if (ErrorController* c = target.Get()) {
            reset->SetInteractable(false);
            if (resetText != nullptr && Localizator::IsLocalizable("error_starting_over")) {
                resetText->SetID("error_starting_over");
            } else if (Text* label = reset->Label()) {
                if (resetText != nullptr) resetText->SetEnabled(false);
                label->SetText("Starting over…");
            }
            c->Clear();
        }
    });
    return controller;
}

}  // namespace cv
