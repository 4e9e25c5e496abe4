#pragma once
// One amount of the away-earnings offer: the resource's icon and its signed value, green for
// what was made and red for what was used up. Hidden while it still holds its amount (after a
// claim), the amount flies to its bar at the top.
#include <optional>

#include "economy/key_value_list.h"
#include "engine/math.h"
#include "engine/scene/component.h"

namespace cv {

class Image;
class Text;

class PiggyBankResource : public Component {
  public:
    static constexpr float FlyDuration = 1.5f;

    void SetParts(Image* icon, Text* valueLabel);
    Color PositiveColor() const { return positiveColor; }
    void SetPositiveColor(Color value) { positiveColor = value; }
    Color NegativeColor() const { return negativeColor; }
    void SetNegativeColor(Color value) { negativeColor = value; }

    // Keeps the item and shows value x mult.
    void Show(const KeyValueItem& resource, float mult);
    // Hides the row; an item still held flies to its bar first and is forgotten.
    void Hide();
    // Forgets the item without effect.
    void ResetResource() { resource.reset(); }

    const std::optional<KeyValueItem>& Resource() const { return resource; }
    Image* Icon() const { return icon; }
    Text* ValueLabel() const { return valueLabel; }

  private:
    Color positiveColor = Color::Rgb(0x3F7A37);
    Color negativeColor = Color::Rgb(0xD9704A);
    Image* icon = nullptr;
    Text* valueLabel = nullptr;
    std::optional<KeyValueItem> resource;
};

}  // namespace cv
