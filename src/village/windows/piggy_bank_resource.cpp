/*
 * Shows one resource amount with its icon and a signed, coloured label, and sends it off through
 * ResourceFlyer when hidden. Show keeps the item so that Hide knows what to fly.
 */
#include "village/windows/piggy_bank_resource.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "village/widgets/number_formatter.h"
#include "village/widgets/resource_flyer.h"

namespace cv {

void PiggyBankResource::SetParts(Image* icon, Text* valueLabel) {
    this->icon = icon;
    this->valueLabel = valueLabel;
}

void PiggyBankResource::Show(const KeyValueItem& item, float mult) {
    resource = item;
    const float value = item.Value * mult;
    if (icon != nullptr) icon->SetIcon(item.Type);
    if (valueLabel != nullptr) {
        std::string text = NumberFormatter::ToValue(value);
        // Zero gets no plus sign but still takes the positive colour; 50 with a multiplier of 2 is
        // formatted from 100 and prefixed with a plus.
        if (value > 0.0f) text = "+" + text;
        valueLabel->SetText(text);
        valueLabel->SetColor(value >= 0.0f ? positiveColor : negativeColor);
    }
    node()->SetActive(true);
}

void PiggyBankResource::Hide() {
    // The flight starts from this node's rect and reads the stored item, so it comes before the
    // reset and deactivation. A repeated Hide finds no item and flies nothing.
    if (resource && node()->ActiveInHierarchy()) {
        ResourceFlyer::Fly(node()->GetRectTransform(), resource->Type, resource->Value, nullptr, nullptr,
                           FlyDuration);
    }
    resource.reset();
    node()->SetActive(false);
}

}  // namespace cv
