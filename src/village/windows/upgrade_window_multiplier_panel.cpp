/*
 * Lists a building's multipliers, one row each, as a sentence, a percentage and a picture.
 * SetParts and SetHeights come first and hand over a fixed stock of rows; Show then reads the
 * multipliers from the building's logic, fills the rows it needs, switches off the others and
 * sizes the panel to the rows in use. The static helpers turn one multiplier into words and touch
 * no panel state.
 */
#include "village/windows/upgrade_window_multiplier_panel.h"

#include <algorithm>
#include <cmath>

#include "common/format.h"
#include "economy/logic/multiplier_building_logic.h"
#include "economy/player.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text.h"

namespace cv {
namespace {

// Who a target names: "*" is every village, "sawmill_*" the sawmills.
std::string TargetName(const std::string& target) {
    if (target == "*") return "villages";
    std::string name = target;
    // The search resumes just past the inserted "s": "sawmill_*" matches at 7, becomes "sawmills",
    // and the next search from 8 finds nothing. A target without "_*" comes back unchanged.
    for (std::size_t at = name.find("_*"); at != std::string::npos; at = name.find("_*", at + 1)) {
        name.replace(at, 2, "s");
    }
    return name;
}

const char* VariableIcon(const std::string& variable) {
    if (variable == "duration") return "speed";
    if (variable == "production") return "production";
    if (variable == "price") return "coin";
    return "star";
}

}  // namespace

void UpgradeWindowMultiplierPanel::SetParts(std::vector<Node*> rows, std::vector<Text*> targets,
                                            std::vector<Text*> amounts, std::vector<Image*> icons) {
    this->rows = std::move(rows);
    this->targets = std::move(targets);
    this->amounts = std::move(amounts);
    this->icons = std::move(icons);
}

void UpgradeWindowMultiplierPanel::SetHeights(LayoutElement* element, float heightBase, float heightPerRow) {
    this->element = element;
    this->heightBase = heightBase;
    this->heightPerRow = heightPerRow;
}

std::string UpgradeWindowMultiplierPanel::TargetText(const Multipliers::Multiplier& multiplier) {
    const std::string name = TargetName(multiplier.Target);
    const std::string variable = multiplier.Variable.value_or(std::string());
    if (variable == "duration") return "The " + name + " produce resource faster";
    if (variable == "production") return "The " + name + " produce more resources";
    if (variable == "price") return "The " + name + " cost less";
    return {};
}

std::string UpgradeWindowMultiplierPanel::AmountText(const Multipliers::Multiplier& multiplier, int rank) {
    // The distance from 1 drops the direction, so a price factor of 0.75 gives |1 - 0.75| * 100 =
    // 25 with a plus; the sentence beside it says which way the change goes.
    const float percent = rank != 0 ? std::fabs(1.0f - multiplier.Value) * 100.0f : 0.0f;
    return Format("{0:+#;-#;0}%", percent);
}

// Asks the building's own Info() and ignores the argument. No info, no logic or another kind of
// logic all end in false.
bool UpgradeWindowMultiplierPanel::CanBeShown(Player*, cv::Building* building, const BuildingInfo*) {
    const BuildingInfo* info = building->Info();
    return info != nullptr && dynamic_cast<MultiplierBuildingLogic*>(info->Logic.get()) != nullptr;
}

void UpgradeWindowMultiplierPanel::Show() {
    const BuildingInfo* info = building->Info();
    logic = info != nullptr ? dynamic_cast<MultiplierBuildingLogic*>(info->Logic.get()) : nullptr;
    const std::vector<MultiplierBuildingLogic::MultiplierInfo> list =
        logic != nullptr ? logic->GetMultipliers() : std::vector<MultiplierBuildingLogic::MultiplierInfo>();
    // Sentence and amount are needed as a pair, so the shorter list sets the limit and multipliers
    // past it are not shown. With four pairs and two multipliers, rows 0 and 1 fill while 2 and 3
    // are switched off.
    const std::size_t count = std::min(targets.size(), amounts.size());
    int shown = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const bool show = i < list.size();
        targets[i]->node()->SetActive(show);
        amounts[i]->node()->SetActive(show);
        if (i < rows.size() && rows[i] != nullptr) rows[i]->SetActive(show);
        if (!show) continue;
        ++shown;
        const Multipliers::Multiplier& m = list[i].Multiplier;
        // A variable without words keeps the row's own text.
        if (std::string text = TargetText(m); !text.empty()) targets[i]->SetText(std::move(text));
        amounts[i]->SetText(AmountText(m, building->Rank()));
        if (i < icons.size() && icons[i] != nullptr) icons[i]->SetIcon(VariableIcon(m.Variable.value_or("")));
    }
    if (element != nullptr) element->SetPreferredHeight(heightBase + heightPerRow * static_cast<float>(shown));
}

}  // namespace cv
