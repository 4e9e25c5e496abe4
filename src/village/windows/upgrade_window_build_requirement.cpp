/*
 * Fills one row with a required building's icon, name and level, and passes the row's slot id to
 * the installed handler when it is tapped.
 */
#include "village/windows/upgrade_window_build_requirement.h"

#include "common/format.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "localisation/localizator.h"

namespace cv {

void UpgradeWindowBuildRequirement::SetParts(Image* icon, Text* idLabel, Text* levelLabel, Node* levelHolder) {
    this->icon = icon;
    this->idLabel = idLabel;
    this->levelLabel = levelLabel;
    this->levelHolder = levelHolder;
}

void UpgradeWindowBuildRequirement::Init(const Balance* balance, const std::string& slotId, int level) {
    this->balance = balance;
    slotID = slotId;
    // The part before the first underscore serves as both icon id and text key: house_1_1 gives
    // house. Without an underscore the whole id is kept.
    const std::string key = slotId.substr(0, slotId.find('_'));
    if (icon != nullptr) icon->SetIcon(key);
    if (idLabel != nullptr) idLabel->SetText(Localizator::Get(key));
    if (levelLabel != nullptr) levelLabel->SetText(Format("{0}", level));
    if (levelHolder != nullptr) levelHolder->SetActive(level > 0);
}

void UpgradeWindowBuildRequirement::Center() {
    // Calling an empty std::function throws, so a row without a handler ignores the tap.
    if (onCenter) onCenter(slotID);
}

}  // namespace cv
