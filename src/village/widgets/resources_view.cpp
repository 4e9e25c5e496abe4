/*
 * Shows a resource list as a row of amounts with icons, and can count that list as visible while
 * the row is enabled. Show stores the list and fills the labels; LateUpdate then recolours and
 * rearranges them every frame. Register and Unregister form a pair around VisibleResourceHelper,
 * driven by Show and by enabling or disabling, with one flag keeping additions and removals
 * balanced. MakeResourcesView creates the labels and icons and hands them over through SetParts.
 */
#include "village/widgets/resources_view.h"

#include <algorithm>
#include <string>

#include "economy/game_context.h"
#include "economy/player.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/widgets/number_formatter.h"
#include "village/widgets/visible_resource_helper.h"

namespace cv {
namespace {

constexpr float IconGap = 8.0f;
constexpr float ItemSpacing = 28.0f;

bool IsTime(const std::string& type) { return EqualsIgnoreCase(type, "time"); }

}  // namespace

void ResourcesView::Show(const ResourceList& res) {
    // The old list has to be withdrawn before it is overwritten, because Unregister removes
    // whatever the resources field holds at that moment.
    if (showInSidebar) Unregister();
    resources = res;
    if (showInSidebar) Register();

    // Every label is switched off first, so a shorter list leaves no amounts behind from a longer
    // one.
    for (Text* label : labels) {
        if (label != nullptr) label->node()->SetActive(false);
    }
    for (std::size_t k = 0; k < resources.Count(); ++k) {
        const KeyValueItem& item = resources[k];
        // Items beyond the last label are not drawn, but they stay in the stored list and are
        // still registered with the rest.
        if (k < labels.size() && labels[k] != nullptr) {
            labels[k]->SetText(NumberFormatter::ToValue(item.Value));
            labels[k]->node()->SetActive(true);
        }
        if (k < icons.size() && icons[k] != nullptr) icons[k]->SetIcon(item.Type);
    }
    Arrange();
}

void ResourcesView::Hide() {
    for (Text* label : labels) {
        if (label != nullptr) label->node()->SetActive(false);
    }
}

void ResourcesView::SetParts(std::vector<Text*> labels, std::vector<Image*> icons) {
    this->labels = std::move(labels);
    this->icons = std::move(icons);
    // The first label should carry its ordinary colour when passed in, since LateUpdate repaints
    // all labels from this value.
    if (!this->labels.empty() && this->labels.front() != nullptr) normalColor = this->labels.front()->GetColor();
}

// If Show is called while the row is inactive, nothing is added here; OnEnable registers the
// stored list later.
void ResourcesView::Register() {
    // Only while the row is on screen: a hidden row would otherwise keep its bars up for good.
    if (registered || !IsActiveAndEnabled()) return;
    VisibleResourceHelper::AddResource(resources);
    registered = true;
}

void ResourcesView::Unregister() {
    if (!registered) return;
    registered = false;
    VisibleResourceHelper::RemoveResource(resources);
}

void ResourcesView::OnEnable() {
    if (showInSidebar && resources.Count() > 0) Register();
}

void ResourcesView::OnDisable() { Unregister(); }

void ResourcesView::LateUpdate(float) {
    // Without marking, or without a player, the pointer is null and every label goes back to its
    // normal colour.
    const Player* player = markUnaffordable ? GameContext::CurrentPlayer() : nullptr;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        Text* label = labels[k];
        if (label == nullptr) continue;
        Color colour = normalColor;
        if (player != nullptr && k < resources.Count()) {
            const KeyValueItem& item = resources[k];
            // Time is not checked against the wallet, so a duration is never marked as
            // unaffordable.
            if (!IsTime(item.Type) && !player->Wallet.Has(item.Type, item.Value)) colour = palette::Terracotta;
        }
        label->SetColor(colour);
    }
    Arrange();
}

void ResourcesView::Arrange() {
    // Each shown item is its amount with the icon to its left; the items sit centred in the row
    // and shrink together when they would not fit.
    RectTransform* row = node()->GetRectTransform();
    if (row == nullptr) return;
    std::vector<Text*> shown;
    std::vector<float> widths;
    float total = 0.0f;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        Text* label = labels[k];
        // Hidden items are left out completely, so they leave no gap in the row.
        if (label == nullptr || !label->node()->ActiveSelf()) continue;
        const Image* icon = k < icons.size() ? icons[k] : nullptr;
        const float iconWidth = icon != nullptr ? icon->GetRectTransform()->SizeDelta().x + IconGap : 0.0f;
        const float w = iconWidth + label->PreferredWidth();
        if (!shown.empty()) total += ItemSpacing;
        total += w;
        shown.push_back(label);
        widths.push_back(w);
    }
    // Gaps are part of the total, so they shrink along with the items. Two items of 118 with a 28
    // gap total 264; in a room of 198 the scale is 0.75, x starts at -99 and the centres land at
    // -54.75 and 54.75.
    const float room = row->Width();
    const float scale = total > room && total > 0.0f ? room / total : 1.0f;
    float x = -total * scale * 0.5f;
    const float height = row->Height();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        RectTransform* rt = shown[i]->GetRectTransform();
        // The width is passed unscaled because the local scale below shrinks the label together
        // with its child icon.
        rt->SetFixed({0.5f, 0.5f}, {x + widths[i] * scale * 0.5f, 0.0f}, {widths[i], height});
        rt->node()->SetLocalScale({scale, scale, 1.0f});
        x += (widths[i] + ItemSpacing) * scale;
    }
}

ResourcesView* MakeResourcesView(Node* parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                                 const ResourcesViewLook& look) {
    RectTransform* root = ui::MakeFixed(parent, name, anchor, position, size);
    std::vector<Text*> labels;
    std::vector<Image*> icons;
    for (int k = 0; k < look.Slots; ++k) {
        // The amount right-aligned in its item, the icon hanging at the item's left edge.
        Text* label = ui::MakeLabel(root->node(), "Item" + std::to_string(k), "", look.FontSize, look.TextColor,
                                    TextAnchor::MiddleRight, true);
        label->SetWrap(false);
        // The icon is a child of its label, so activating, moving or scaling the label carries the
        // icon along.
        Image* icon = ui::MakeIcon(label->node(), "Icon", "");
        ui::Place(icon->GetRectTransform(), {0.0f, 0.5f}, {look.IconSize * 0.5f, 0.0f},
                  {look.IconSize, look.IconSize});
        // Slots start hidden, so the row stays empty until Show fills it.
        label->node()->SetActive(false);
        labels.push_back(label);
        icons.push_back(icon);
    }
    auto* view = root->node()->AddComponent<ResourcesView>();
    // Parts arrive after the component is attached. Being enabled before this is harmless, because
    // an empty list is not registered.
    view->SetParts(std::move(labels), std::move(icons));
    return view;
}

}  // namespace cv
