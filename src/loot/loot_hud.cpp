/*
 * Builds the controls laid over the expedition map and returns pointers to them for further
 * wiring. The touch area comes first and carries the stick, with the activator passing touches on
 * to the joystick; the hint, the shovel bar and the exit button follow on the same canvas.
 */
#include "loot/loot_hud.h"

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "loot/loot_joystick.h"
#include "loot/loot_joystick_activator.h"
#include "loot/loot_texts.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/holdable_button_builder.h"
#include "village/widgets/resource_view_bar.h"
#include "village/widgets/rounded_rect.h"

namespace cv {
namespace {

constexpr float StickSize = 320.0f;
// The direction is limited to half the base, so the knob's centre travels up to 160 units, just to
// the rim of the 320 base.
constexpr float KnobSize = 140.0f;

// A corner radius of half the size makes the square a circle. Raycasts are off so that the picture
// does not take touches meant for the area under it.
RoundedRect* Disc(Node* parent, const char* name, float size, Color colour) {
    RectTransform* rt = ui::MakeFixed(parent, name, {0.5f, 0.5f}, {0.0f, 0.0f}, {size, size});
    auto* disc = rt->node()->AddComponent<RoundedRect>();
    disc->SetColor(colour);
    disc->SetRadius(size * 0.5f);
    disc->SetRaycastTarget(false);
    return disc;
}

}  // namespace

LootHud BuildLootHud(Node* canvas) {
    LootHud hud;
    // Behind the buttons: a touch that misses them steers the hero.
    RectTransform* area = ui::MakeRect(canvas, "lootJoystickActivator");
    // Fully transparent: it is there to be touched, not seen.
    ui::MakeShape(area->node(), "TouchArea", ShapeKind::Box, Color{1.0f, 1.0f, 1.0f, 0.0f});
    hud.activator = area->node()->AddComponent<LootJoystickActivator>();

    RoundedRect* base = Disc(area->node(), "lootJoystick", StickSize, Color{1.0f, 1.0f, 1.0f, 0.32f});
    // The knob has to be the base's first child and exist before SetBackPanel runs, because the
    // joystick looks it up there once.
    Disc(base->node(), "knob", KnobSize, Color{1.0f, 0.98f, 0.94f, 0.9f});
    hud.joystick = base->node()->AddComponent<LootJoystick>();
    hud.joystick->SetBackPanel(base);
    hud.activator->SetJoystick(hud.joystick);

    RectTransform* hintRect = ui::MakeFixed(canvas, "hint", {0.5f, 0.0f}, {0.0f, 330.0f}, {640.0f, 96.0f});
    RoundedRect* hintBack = Disc(hintRect->node(), "Background", 96.0f, Color{0.2f, 0.12f, 0.05f, 0.45f});
    // Stretching replaces the square size given to Disc, so the background fills the 640 by 96
    // hint. The radius of 48 is half that height and gives round ends.
    hintBack->GetRectTransform()->Stretch();
    hintBack->SetRadius(48.0f);
    Text* hintText = ui::MakeLabel(hintRect->node(), "hintText", LootText("loot_hint", "Touch and drag to walk"), 40.0f,
                                   palette::White, TextAnchor::MiddleCenter, true);
    // Like its background, the label lets touches through, so a drag may begin on the hint itself.
    hintText->SetRaycastTarget(false);
    hintText->SetWrap(false);
    ui::Localize(hintText, "loot_hint");
    // The activator hides this whole node, background and text, at the first touch.
    hud.activator->SetHint(hintRect->node());

    hud.shovelBar = MakeResourceViewBar(canvas, ResourceId::Shovel, {0.0f, 1.0f}, {190.0f, -190.0f}, {300.0f, 100.0f});
    hud.shovelBar->node()->SetName("resourceViewBar");
    // The bar may have no such text, hence the test.
    if (Text* info = hud.shovelBar->PerPeriodValue()) info->SetRichText(true);

    HoldableButtonLook look;
    look.Normal = palette::Apricot;
    look.FontSize = 44.0f;
    look.Radius = 40.0f;
    look.Icon = "village";
    hud.exitButton = MakeHoldableButton(canvas, "OnExitClick", LootText("loot_exit", "Village"), {0.0f, 0.0f},
                                        {186.0f, 116.0f}, {316.0f, 140.0f}, look);
    hud.exitButton->SetHoldeable(false);
    return hud;
}

}  // namespace cv
