/*
 * Builds the error screen: one panel whose heading and message are shared by two groups of
 * buttons, with one group active at a time. The delete button swaps in the question, the keep
 * button swaps the first text back, and only the confirm button reaches ErrorController::Clear.
 * The click handlers share one ErrorScreen, which remembers the labels, their localisers and the
 * English text, so the screen can be turned back and forth without being rebuilt.
 */
#include "common/format.h"
#include "engine/platform/app.h"
#include "engine/scene/node.h"
#include "engine/scene/object_ref.h"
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
namespace {

// The English text is the fallback both when the key is unknown and when the lookup fails, so a
// caller gets a usable line in either case.
std::string Say(const char* key, const char* english) {
    std::string text;
    if (Localizator::IsLocalizable(key) && Localizator::TryGet(key, text)) return text;
    return english;
}

// The two faces of the screen: what happened with its ways out, and the question before the
// one that deletes.
struct ErrorScreen {
    Text* heading = nullptr;
    // The localisers may be null, and both faces check for that; the labels themselves are used
    // unchecked.
    LocalizeText* headingText = nullptr;
    Text* body = nullptr;
    LocalizeText* bodyText = nullptr;
    // Exactly one of these two groups is active once the scene is built; Ask and Back swap them.
    Node* choice = nullptr;
    Node* confirmation = nullptr;
    // Kept because Ask overwrites the labels and Back needs the first wording again.
    std::string headingEnglish;
    std::string bodyEnglish;

    void Ask() {
        choice->SetActive(false);
        confirmation->SetActive(true);
        // The localisers still hold the keys of the first face, so they are switched off before
        // the question is written into the same labels.
        if (headingText != nullptr) headingText->SetEnabled(false);
        if (bodyText != nullptr) bodyText->SetEnabled(false);
        heading->SetText(Say("save_card_confirm_heading", "Start over?"));
        // The village is looked up at each press, not when the scene is built. With a village
        // named Oak at level 3 the English line reads "your village Oak (level 3)"; without one
        // the general wording below is used.
        if (const auto village = ErrorController::LoadedVillage()) {
            body->SetText(Format(Say("error_confirm_village",
                                     "This deletes your village {0} (level {1}) and everything in it, your language "
                                     "choice and your cloud sign-in, and begins a brand-new village."),
                                 village->Name, village->Level));
        } else {
            body->SetText(Say("error_confirm_progress",
                              "This deletes your saved progress, your language choice and your cloud sign-in, and "
                              "begins a brand-new village."));
        }
    }

    void Back() {
        choice->SetActive(true);
        confirmation->SetActive(false);
        // The English goes in before the localisers are switched on again, so it cannot overwrite
        // a translation they supply.
        heading->SetText(headingEnglish);
        body->SetText(bodyEnglish);
        if (headingText != nullptr) headingText->SetEnabled(true);
        if (bodyText != nullptr) bodyText->SetEnabled(true);
    }
};

}  // namespace

ErrorController* BuildErrorScene(Scene& scene) {
    Node* canvas = ui::MakeCanvas(scene, "ErrorCanvas", 0);
    ShapeGraphic* backdrop = ui::MakeShape(canvas, "Backdrop", ShapeKind::VerticalGradient, Color::White());
    backdrop->SetGradient(Color::Rgb(0xF7C59F), Color::Rgb(0xFCE9D2));

    RectTransform* panel =
        ui::MakePanel(canvas, "Panel", {0.5f, 0.5f}, {0.0f, 40.0f}, {940.0f, 1160.0f}, palette::Paper, 48.0f);
    Node* p = panel->node();
    // A sign, not a beaming cat: this is bad news.
    Image* icon = ui::MakeIcon(p, "Icon", "warning");
    ui::Place(icon->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -130.0f}, {150.0f, 150.0f});
    // The click handlers below hold copies of this pointer, which keeps the struct alive after the
    // builder returns. The raw pointers inside it do not own the nodes they point to.
    auto screen = std::make_shared<ErrorScreen>();
    const char* headingEnglish = "This village could not be opened";
    screen->heading = ui::MakeLabel(p, "Heading", headingEnglish, 56.0f, palette::Terracotta,
                                    TextAnchor::MiddleCenter, true);
    ui::Place(screen->heading->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -290.0f}, {880.0f, 140.0f});
    screen->headingText = ui::Localize(screen->heading, "error_heading");
    screen->headingEnglish = headingEnglish;
    const char* bodyEnglish =
        "Part of the game's data is missing, so the cats cannot find their way home.\n\n"
        "Starting over deletes your saved progress, your language choice and your cloud "
        "sign-in, and begins a brand-new village.";
    screen->body = ui::MakeLabel(p, "Message", bodyEnglish, 36.0f, palette::Cocoa, TextAnchor::UpperCenter);
    ui::Place(screen->body->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -390.0f}, {840.0f, 420.0f}, {0.5f, 1.0f});
    screen->bodyText = ui::Localize(screen->body, "error_message");
    screen->bodyEnglish = bodyEnglish;

    // The controller sits on its own node outside the canvas, so switching the button groups does
    // not touch it.
    auto* controller = scene.CreateNode("ErrorController")->AddComponent<ErrorController>();
    Ref<ErrorController> target(controller);

    screen->choice = ui::MakeRect(p, "Choice")->node();
    ShellButton* reset = MakeShellButton(screen->choice, "ClearButton", "Delete save and start over", {0.5f, 0.0f},
                                         {0.0f, 270.0f}, {760.0f, 130.0f}, palette::Terracotta, 42.0f);
    ui::Localize(reset->Label(), "error_clear_button");
    ShellButton* quit = MakeShellButton(screen->choice, "QuitButton", "Quit", {0.5f, 0.0f}, {0.0f, 115.0f},
                                        {760.0f, 130.0f}, palette::Bark, 42.0f);
    ui::Localize(quit->Label(), "save_card_quit");

    // The second pair of buttons uses the same offsets and sizes as the first: 270 and 115 at
    // height 130, which leaves 25 between them. The groups cover each other exactly, so they must
    // not be active together.
    screen->confirmation = ui::MakeRect(p, "Confirmation")->node();
    ShellButton* yes = MakeShellButton(screen->confirmation, "ConfirmButton", "Yes, start over", {0.5f, 0.0f},
                                       {0.0f, 270.0f}, {760.0f, 130.0f}, palette::Terracotta, 42.0f);
    LocalizeText* yesText = ui::Localize(yes->Label(), "save_card_confirm_yes");
    ShellButton* keep = MakeShellButton(screen->confirmation, "KeepButton", "Keep my save", {0.5f, 0.0f},
                                        {0.0f, 115.0f}, {760.0f, 130.0f}, palette::Leaf, 42.0f);
    ui::Localize(keep->Label(), "save_card_confirm_keep");
    screen->confirmation->SetActive(false);

    reset->OnClick.Subscribe([screen] { screen->Ask(); });
    keep->OnClick.Subscribe([screen] { screen->Back(); });
    quit->OnClick.Subscribe([] {
        if (App* app = App::Current()) app->RequestQuit();
    });
    yes->OnClick.Subscribe([target, yes, yesText] {
        if (ErrorController* c = target.Get()) {
            // The button is disabled before the wipe because the reload follows only after a
            // delay, and a further press in that time would run Clear again.
            yes->SetInteractable(false);
            if (yesText != nullptr && Localizator::IsLocalizable("error_starting_over")) {
                yesText->SetID("error_starting_over");
            } else if (Text* label = yes->Label()) {
                // Without a translation the localiser is switched off first, as it still holds the
                // key of the confirm text and Clear may go on to change the language.
                if (yesText != nullptr) yesText->SetEnabled(false);
                label->SetText("Starting over…");
            }
            c->Clear();
        }
    });
    return controller;
}

}  // namespace cv
