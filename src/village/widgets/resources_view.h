#pragma once
// A row of amounts with their icons (prices, rewards). With showInSidebar the shown resources
// count as visible (their top bars show) while the row is shown.
#include <vector>

#include "economy/key_value_list.h"
#include "engine/math.h"
#include "engine/scene/component.h"

namespace cv {

class Image;
class Node;
class Text;

class ResourcesView : public Component {
  public:
    void Show(const ResourceList& res);
    void Hide();
    // The list last shown.
    const ResourceList& Resources() const { return resources; }

    bool ShowInSidebar() const { return showInSidebar; }
    void SetShowInSidebar(bool value) { showInSidebar = value; }
    // Labels turn red for amounts the wallet does not hold (prices); off for rewards.
    bool MarkUnaffordable() const { return markUnaffordable; }
    void SetMarkUnaffordable(bool value) { markUnaffordable = value; }

    // Wiring: label k shows item k, icon k is its image.
    void SetParts(std::vector<Text*> labels, std::vector<Image*> icons);
    const std::vector<Text*>& Labels() const { return labels; }
    const std::vector<Image*>& Icons() const { return icons; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate(float dt) override;

  private:
    bool showInSidebar = true;
    bool markUnaffordable = false;
    bool registered = false;
    std::vector<Text*> labels;
    std::vector<Image*> icons;
    ResourceList resources;
    // The labels' colour when the amount is affordable (taken from the first label).
    Color normalColor = Color::Rgb(0x5B3A26);
    void Register();
    void Unregister();
    void Arrange();
};

struct ResourcesViewLook {
    int Slots = 3;             // how many items it can show
    float FontSize = 40.0f;
    float IconSize = 60.0f;
    Color TextColor = Color::Rgb(0x5B3A26);
};

// A horizontal row of Slots (icon, amount) pairs centred in a node of the given size.
ResourcesView* MakeResourcesView(Node* parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                                 const ResourcesViewLook& look = {});

}  // namespace cv
