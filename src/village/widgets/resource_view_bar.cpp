#include "village/widgets/resource_view_bar.h"

#include <algorithm>

#include "common/format.h"
#include "economy/game_data.h"
#include "economy/key_value_list.h"
#include "economy/key_value_list_extensions.h"
#include "economy/player.h"
#include "engine/scene/node.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/widgets/number_formatter.h"
#include "village/widgets/pill.h"
#include "village/widgets/visible_resource_helper.h"

namespace cv {
namespace {

// Amounts still flying are given up on after this long, so a lost particle never freezes a bar.
constexpr double HoldTimeout = 5.0;
constexpr float IconGap = 10.0f;
constexpr float RightPad = 24.0f;

std::vector<ResourceViewBar*>& Registry() {
    static std::vector<ResourceViewBar*> bars;
    return bars;
}

}  // namespace

const std::vector<ResourceViewBar*>& ResourceViewBar::Bars() { return Registry(); }

void ResourceViewBar::Init(const Balance* balance, Player* player) {
    this->balance = balance;
    this->player = player;
    typeString = Resource::Key(type);

    std::vector<ResourceViewBar*>& bars = Registry();
    const bool taken = std::any_of(bars.begin(), bars.end(), [this](const ResourceViewBar* bar) {
        return bar == this || EqualsIgnoreCase(bar->typeString, typeString);
    });
    if (!taken) bars.push_back(this);

    if (icon != nullptr) icon->SetIcon(typeString);
    holding = 0.0f;

    // Initialising again (a new player) must not stack a second subscription.
    if (visibilityHandle != 0) VisibleResourceHelper::OnChanged().Unsubscribe(visibilityHandle);
    visibilityHandle = VisibleResourceHelper::OnChanged().Subscribe([] { UpdateBars(); });

    if (alwaysVisible) {
        node()->SetActive(true);
        isVisible = true;
    } else {
        node()->SetActive(false);
        isVisible = false;
    }
    // A window may have asked for this resource before the bar existed.
    if (!isVisible && VisibleResourceHelper::IsVisible(typeString)) Show();
    if (perPeriodValue != nullptr) perPeriodValue->node()->SetActive(false);
    initialised = true;
    Relayout();
}

void ResourceViewBar::Show() {
    node()->SetActive(true);
    isVisible = true;
}

void ResourceViewBar::Hide() {
    if (alwaysVisible) return;
    node()->SetActive(false);
    isVisible = false;
}

void ResourceViewBar::ShowInfo(const std::string& info) {
    if (perPeriodValue == nullptr) return;
    perPeriodValue->node()->SetActive(true);
    perPeriodValue->SetText(info);
}

void ResourceViewBar::Hold(float value) {
    if (value > 0.0f) holding += value;
    lastHold = Time::realtimeSinceStartup;
    // Shown for the flight without counting as visible: it goes again after the hold times out.
    node()->SetActive(true);
}

void ResourceViewBar::Bump(float value) {
    // Never below 0: a particle landing after the hold timed out must not push the shown
    // amount above what the wallet holds.
    if (value > 0.0f) holding = std::max(0.0f, holding - value);
    if (isBumping || icon == nullptr) return;
    isBumping = true;
    Ref<ResourceViewBar> self(this);
    DOPunchScale(icon->node(), Vec3{0.1f, 0.1f, 0.1f}, 0.1f, 2, 0.5f).OnComplete([self] {
        if (ResourceViewBar* bar = self.Get()) bar->isBumping = false;
    });
}

void ResourceViewBar::UpdateBars() {
    // A copy: showing or hiding a bar never changes the registry, but a handler might.
    const std::vector<ResourceViewBar*> bars = Registry();
    for (ResourceViewBar* bar : bars) {
        const bool visible = VisibleResourceHelper::IsVisible(bar->typeString);
        if (visible && !bar->isVisible) {
            bar->Show();
        } else if (!visible && bar->isVisible && !bar->alwaysVisible) {
            bar->Hide();
        }
    }
}

void ResourceViewBar::SetParts(Image* icon, Text* value, Node* horizontalLayout, Text* perPeriodValue) {
    this->icon = icon;
    this->value = value;
    this->horizontalLayout = horizontalLayout;
    this->perPeriodValue = perPeriodValue;
}

void ResourceViewBar::Update(float) {
    if (!initialised) return;
    if (Time::realtimeSinceStartup - lastHold > HoldTimeout) {
        holding = 0.0f;
        if (!isVisible) {
            node()->SetActive(false);
            return;
        }
    }
    if (value == nullptr) return;
    const float amount = player != nullptr ? player->Wallet.Get(typeString) : 0.0f;
    std::string shown = NumberFormatter::ToValue(amount - holding);
    if (withCapacity && balance != nullptr) {
        const float max = KeyValueListExtensions::Get(balance->Globals, type, "max", 0.0f, true);
        if (max != 0.0f) shown = Format("{0}/{1}", shown, max);
    }
    if (value->GetText() != shown) value->SetText(shown);
    Relayout();
}

void ResourceViewBar::Relayout() {
    RectTransform* rt = node()->GetRectTransform();
    if (rt == nullptr || value == nullptr) return;
    const float height = rt->SizeDelta().y;
    const float left = pill::ContentLeft(height) + IconGap;
    const float width = std::max(minWidth, left + value->PreferredWidth() + RightPad);
    if (rt->SizeDelta().x != width) rt->SetSizeDelta({width, height});
    // The amount is centred in the room right of the icon.
    value->GetRectTransform()->Stretch(left, 0.0f, RightPad * 0.6f, 0.0f);
}

void ResourceViewBar::OnDestroy() {
    if (visibilityHandle != 0) {
        VisibleResourceHelper::OnChanged().Unsubscribe(visibilityHandle);
        visibilityHandle = 0;
    }
    std::erase(Registry(), this);
}

ResourceViewBar* MakeResourceViewBar(Node* parent, ResourceId type, Vec2 anchor, Vec2 position, Vec2 size) {
    const std::string key = Resource::Key(type);
    RectTransform* root = pill::Make(parent, key, anchor, position, size);
    RectTransform* layout = ui::MakeRect(root->node(), "HorizontalLayout");
    Image* icon = pill::IconSeatAtLeft(layout->node(), key, size.y);

    const float fontSize = std::clamp(size.y * 0.48f, 34.0f, 48.0f);
    Text* value = ui::MakeLabel(layout->node(), "Value", "0", fontSize, palette::Cocoa, TextAnchor::MiddleCenter,
                                true);
    value->SetWrap(false);

    // The extra line hangs under the pill (it may take two lines, e.g. a refill countdown).
    Text* info = ui::MakeLabel(root->node(), "PerPeriodValue", "", 34.0f, palette::White, TextAnchor::UpperCenter,
                               true);
    ui::Place(info->GetRectTransform(), {0.5f, 0.0f}, {0.0f, -4.0f}, {size.x + 60.0f, 96.0f}, {0.5f, 1.0f});
    info->SetWrap(false);
    info->SetOutline(true);
    info->SetOutlineColor(Color{0.25f, 0.14f, 0.06f, 0.85f});
    info->node()->SetActive(false);

    auto* bar = root->node()->AddComponent<ResourceViewBar>();
    bar->SetType(type);
    bar->SetMinWidth(size.x);
    // A bar placed on its own (the castle's gold, the mine's picks) is there to be seen; the top
    // panel decides per bar.
    bar->SetAlwaysVisible(true);
    bar->SetParts(icon, value, layout->node(), info);
    return bar;
}

}  // namespace cv
