/*
 * Keeps a label equal to the wallet's gem count by polling it every frame, with no subscription to
 * manage. MakeHardIndicator builds the pill, the icon seat, the plus and the label, then attaches
 * the component and hands it the label. Without a player or a label, Update leaves the text alone.
 */
#include "village/widgets/hard_indicator.h"

#include "economy/game_context.h"
#include "economy/player.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/widgets/number_formatter.h"
#include "village/widgets/pill.h"
#include "village/widgets/rounded_rect.h"

namespace cv {
namespace {

constexpr Vec2 Size{300.0f, 104.0f};
constexpr float PlusSide = 60.0f;

}  // namespace

void HardIndicator::Update(float) {
    const Player* player = GameContext::CurrentPlayer();
    if (label == nullptr || player == nullptr) return;
    std::string text = NumberFormatter::ToValue(player->Wallet.Get("gem"));
    // The text is replaced just when it differs, so an unchanged count doesn't touch the label.
    if (label->GetText() != text) label->SetText(std::move(text));
}

HardIndicator* MakeHardIndicator(Node* parent, Vec2 anchor, Vec2 position) {
    RectTransform* root = pill::Make(parent, "HardIndicator", anchor, position, Size, true);
    pill::IconSeatAtLeft(root->node(), "gem", Size.y);

    // The "+" seat: gems are bought, so the counter reads as the way to the shop.
    RoundedRect* plus = pill::Rounded(root->node(), "Plus", palette::Leaf, PlusSide * 0.5f);
    ui::Place(plus->GetRectTransform(), {1.0f, 0.5f}, {-pill::IconInset - 8.0f - PlusSide * 0.5f, 0.0f},
              {PlusSide, PlusSide});
    Text* plusSign = ui::MakeLabel(plus->node(), "Sign", "+", 48.0f, palette::White, TextAnchor::MiddleCenter, true);
    plusSign->GetRectTransform()->Stretch(0.0f, 4.0f, 0.0f, 0.0f);

    const float left = pill::ContentLeft(Size.y) + 8.0f;
    Text* label = ui::MakeLabel(root->node(), "Label", "0", 46.0f, palette::Cocoa, TextAnchor::MiddleCenter, true);
    label->SetWrap(false);
    // The right inset clears the plus: its left edge lies IconInset + 68 from the pill's end and
    // the label stops at IconInset + 76, a gap of 8.
    label->GetRectTransform()->Stretch(left, 0.0f, PlusSide + pill::IconInset + 16.0f, 0.0f);

    auto* indicator = root->node()->AddComponent<HardIndicator>();
    indicator->SetLabel(label);
    return indicator;
}

}  // namespace cv
