/*
 * Builds the placeholder village screen: a gradient sky, an ellipse for the meadow, a few icons
 * and a paper card naming the player's current village. The village id is read once, while the
 * scene is built, and it is only read if start-up has already made the save controller. Without an
 * id the card shows a fixed text instead.
 */
#include <string>

#include "economy/player.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "localisation/localize_text.h"
#include "persistence/save_controller.h"
#include "shell/game_scenes.h"
#include "shell/palette.h"
#include "shell/game_save_controller.h"
#include "shell/scene_switcher.h"
#include "shell/shell_button.h"
#include "shell/shell_ui.h"

namespace cv {
namespace {

// Asks GameSaveControllerStarted first, so building this scene leaves the save controller alone
// until start-up has made it. No controller, no player and a player without a location all come
// back as an empty string, and the builder treats them alike.
std::string CurrentVillage() {
    if (!GameSaveControllerStarted()) return {};
    SaveController* save = SaveController::Instance();
    const Player* player = save != nullptr ? save->Player() : nullptr;
    return player != nullptr ? player->CurrentLocationId : std::string();
}

}  // namespace

void BuildLocationStandIn(Scene& scene) {
    Node* canvas = ui::MakeCanvas(scene, "LocationCanvas", 0);
    ShapeGraphic* sky = ui::MakeShape(canvas, "Sky", ShapeKind::VerticalGradient, Color::White());
    sky->SetGradient(palette::SkyTop, palette::Dawn);
    ShapeGraphic* meadow = ui::MakeShape(canvas, "Meadow", ShapeKind::Ellipse, palette::Leaf);
    ui::Place(meadow->GetRectTransform(), {0.5f, 0.0f}, {0.0f, 60.0f}, {1900.0f, 700.0f});

    // A few neighbours on the meadow, so the screen is not bare while the village is missing.
    struct Prop {
        const char* name;
        const char* icon;
        // Only the anchor scales with the canvas; y and size are fixed units. The x part spreads
        // the props over the width, so 0.2 is a fifth of the way from the left.
        Vec2 anchor;
        float y;
        float size;
    };
    const Prop props[] = {{"House", "house", {0.2f, 0.0f}, 300.0f, 150.0f},
                          {"Tree", "tree", {0.38f, 0.0f}, 330.0f, 120.0f},
                          {"Barn", "barn", {0.8f, 0.0f}, 300.0f, 140.0f},
                          {"TreeRight", "tree", {0.64f, 0.0f}, 340.0f, 110.0f},
                          {"Cat", "hero", {0.3f, 0.0f}, 150.0f, 120.0f},
                          {"Kitten", "cat", {0.7f, 0.0f}, 130.0f, 100.0f},
                          {"Flowers", "flowers", {0.5f, 0.0f}, 200.0f, 70.0f}};
    for (const Prop& p : props) {
        Image* image = ui::MakeIcon(canvas, p.name, p.icon);
        // The last pair is the pivot at the bottom centre, so y is the height on which a prop
        // stands: the house, at 300 with size 150, reaches from 300 to 450 above the canvas's
        // lower edge.
        ui::Place(image->GetRectTransform(), p.anchor, {0.0f, p.y}, {p.size, p.size}, {0.5f, 0.0f});
    }

    RectTransform* card = ui::MakePanel(canvas, "TitleCard", {0.5f, 0.58f}, {0.0f, 0.0f}, {900.0f, 820.0f},
                                        palette::Paper, 48.0f);
    Node* c = card->node();
    Image* icon = ui::MakeIcon(c, "Icon", "village");
    ui::Place(icon->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -130.0f}, {170.0f, 170.0f});
    const std::string village = CurrentVillage();
    Text* name = ui::MakeLabel(c, "VillageId", village.empty() ? "No village yet" : village, 64.0f,
                               palette::Cocoa, TextAnchor::MiddleCenter, true);
    ui::Place(name->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -285.0f}, {840.0f, 90.0f});
    // The village's own name in the player's language; its id where the tables have none.
    if (village.empty()) {
        ui::Localize(name, "stand_in_no_village");
    } else {
        name->node()->AddComponent<LocalizeText>(village);  // without a name in the tables: the id
    }
    Text* note = ui::MakeLabel(c, "Message",
                               "The village screen is not built yet in this version of the game.\n\n"
                               "Your cats are waiting here; your progress is saved.",
                               38.0f, palette::Bark, TextAnchor::UpperCenter);
    // Hung from its top edge, so the box runs from 360 to 660 below the top of the 820-high card.
    ui::Place(note->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -360.0f}, {800.0f, 300.0f}, {0.5f, 1.0f});
    ui::Localize(note, "stand_in_message");

    // The button is made only when a scene is registered under this name, so it cannot ask for one
    // that is absent.
    if (SceneManager::Main().IsRegistered("gallery")) {
        ShellButton* gallery = MakeShellButton(c, "GalleryButton", "Widget gallery", {0.5f, 0.0f},
                                               {0.0f, 110.0f}, {560.0f, 130.0f}, palette::Apricot, 44.0f);
        gallery->OnClick.Subscribe([] { SceneSwitcher::Load("gallery", true); });
        ui::Localize(gallery->Label(), "stand_in_gallery");
    }
}

}  // namespace cv
