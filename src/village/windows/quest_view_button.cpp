/*
 * Shows one quest in a row of the quest bar and passes taps on it to the bar. Init binds a quest,
 * its progress record and a click handler, and fills in text, icon and rewards; Hide undoes the
 * binding. While a record is bound, Update runs Refresh every frame, so colour, mark and progress
 * follow it without an event. Refresh and OnClick first look the record up again by quest id,
 * since its address can change.
 */
#include "village/windows/quest_view_button.h"

#include <algorithm>

#include "common/format.h"
#include "economy/game_context.h"
#include "economy/game_data.h"
#include "engine/assets/assets.h"
#include "engine/assets/icon_map.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "localisation/localizator.h"
#include "village/widgets/holdable_button_visual.h"

namespace cv {
namespace {

constexpr const char* FallbackIcon = "quest";

void SetShown(Node* node, bool shown) {
    if (node != nullptr && node->ActiveSelf() != shown) node->SetActive(shown);
}

std::string FirstKey(const QuestInfo& quest) { return quest.Keys.empty() ? std::string() : quest.Keys.front(); }

// The part of a slot id before its first "_": the building's own name ("sawmill" of "sawmill_1").
std::string BuildingKind(const std::string& slotId) { return slotId.substr(0, slotId.find('_')); }

}  // namespace

void QuestViewButton::SetParts(const Parts& value) {
    parts = value;
    // Init renames the content to the quest's id, and Hide needs the first name to put back, so
    // SetParts has to run before the first Init.
    contentName = parts.content != nullptr ? parts.content->Name() : std::string();
}

void QuestViewButton::SetColors(Color notCompleted, Color completed) {
    notCompletedColor = notCompleted;
    completedColor = completed;
}

std::string QuestViewButton::SubjectName(const std::string& key) {
    std::string name;
    // Each "_" grows by one character when it turns into " #", so up to four of them fit in the
    // reserved space; "sawmill_1" becomes "sawmill #1" before it is capitalised.
    name.reserve(key.size() + 4);
    for (char c : key) {
        if (c == '_') {
            name += " #";
        } else {
            name += c;
        }
    }
    return Localizator::ToCapitalized(name);
}

std::string QuestViewButton::QuestText(const QuestInfo& quest, const std::string& current) {
    const float v = quest.Value();
    const std::string key = FirstKey(quest);
    const std::string& type = quest.Type;
    if (type == "workerstotal") return Format("Reach {0:F0} workers", v);
    if (type == "workersassigned") return Format("Assign {0:F0} workers", v);
    if (type == "use") return Format("Use {0} {1:F0} times", key, v);
    if (type == "collect") return Format("Collect {0} {1}", v, key);
    if (type == "rank") return Format("Upgrade {0} to rank {1:F0}", SubjectName(key), v);
    if (type == "upgrade") return Format("Upgrade {0} to level {1:F0}", SubjectName(key), v);
    if (type == "build") return "Build " + SubjectName(key);
    if (type == "dig") return Format("Dig {0:F0} cells", v);
    // An unknown type keeps the text the label already shows.
    return current;
}

std::string QuestViewButton::QuestIcon(const QuestInfo& quest) {
    const std::string key = FirstKey(quest);
    std::string icon;
    const std::string& type = quest.Type;
    if (type == "build" || type == "rank" || type == "upgrade") {
        icon = BuildingKind(key);
    } else if (type == "collect" || type == "use") {
        icon = key;
    } else if (type == "dig") {
        icon = "pick";
    } else if (type == "workersassigned") {
        icon = "workers";
    } else if (type == "workerstotal") {
        icon = "house";
    }
    const IconMap& icons = Assets::Icons();
    // While the icon map is empty no name can be checked, so it is passed on as it is; with a
    // filled map an unknown name falls back, as does a type without an icon.
    if (icon.empty() || (icons.Size() > 0 && icons.Find(icon) == nullptr)) return FallbackIcon;
    return icon;
}

void QuestViewButton::Init(const QuestInfo* quest, Player::QuestProgress* progress, ClickHandler handler) {
    questInfo = quest;
    questProgress = progress;
    onClick = std::move(handler);
    if (questInfo == nullptr) {
        Hide();
        return;
    }
    if (parts.label != nullptr) parts.label->SetText(QuestText(*questInfo, parts.label->GetText()));
    if (parts.icon != nullptr) parts.icon->SetIcon(QuestIcon(*questInfo));
    if (parts.content != nullptr) parts.content->SetName(questInfo->Id);

    // Reward labels are set only here, not in Refresh. A completed quest with 2 rewards and 5
    // labels shows the first two and hides the rest; without a progress record the quest counts as
    // unfinished.
    const bool completed = questProgress != nullptr && questProgress->IsCompleted;
    const std::size_t rewards = questInfo->Reward.Count();
    for (std::size_t k = 0; k < parts.rewardLabels.size(); ++k) {
        Text* label = parts.rewardLabels[k];
        if (label == nullptr) continue;
        if (k < rewards) {
            const KeyValueItem& item = questInfo->Reward[k];
            label->SetText(Format("{0:F0}", item.Value));
            // The label may still be hidden, so the search includes inactive nodes.
            if (Image* icon = label->node()->GetComponentInChildren<Image>(true)) icon->SetIcon(item.Type);
        }
        SetShown(label->node(), completed && k < rewards);
    }
    SetShown(node(), true);
    Refresh();
}

// With the record and handler gone, Update does nothing and a late tap is ignored.
void QuestViewButton::Hide() {
    questInfo = nullptr;
    questProgress = nullptr;
    onClick = nullptr;
    // A hidden row answers to no quest id.
    if (parts.content != nullptr) parts.content->SetName(contentName);
    SetShown(node(), false);
}

void QuestViewButton::OnClick() {
    Resolve();
    if (onClick && questInfo != nullptr) onClick(questInfo, questProgress, this);
}

void QuestViewButton::Update(float) {
    if (questProgress != nullptr) Refresh();
}

void QuestViewButton::Resolve() {
    // The records live in a list that grows as quests are offered; find ours again by its id
    // rather than trust a pointer that a growth elsewhere may have left dangling.
    if (questInfo == nullptr || questProgress == nullptr) return;
    // Without a current player the old pointer stays; otherwise the lookup replaces it, and
    // Refresh tests the result for null after this call.
    if (Player* player = GameContext::CurrentPlayer()) questProgress = player->GetQuest(questInfo->Id);
}

void QuestViewButton::Refresh() {
    Resolve();
    if (questProgress == nullptr) return;
    const bool completed = questProgress->IsCompleted;
    ApplyBackground(completed ? completedColor : notCompletedColor);
    SetShown(parts.progressBar, !completed);
    SetShown(parts.progressComplete, completed);

    const float target = questInfo != nullptr ? questInfo->Value() : 0.0f;
    float fill = 0.0f;
    std::string text = "0/1";
    // A target of 0 keeps the empty bar and "0/1" and avoids the division. With 3 of 4 the fill is
    // 0.75; at 7 of 5 the fill stops at 1 while the text still reads "7/5".
    if (target > 0.0f) {
        fill = std::clamp(questProgress->Value / target, 0.0f, 1.0f);
        text = Format("{0}/{1}", questProgress->Value, target);
    }
    if (parts.progressFill != nullptr) parts.progressFill->SetFillAmount(fill);
    if (parts.progressLabel != nullptr && parts.progressLabel->GetText() != text) parts.progressLabel->SetText(text);
}

Color QuestViewButton::BackgroundColor() const {
    if (parts.visual != nullptr) return parts.visual->NormalColor();
    return parts.background != nullptr ? parts.background->GetColor() : Color::Clear();
}

void QuestViewButton::ApplyBackground(Color color) {
    if (parts.visual != nullptr) {
        // The visual paints the face and its base; it repaints only when the colour changes.
        if (parts.visual->NormalColor() != color) parts.visual->SetNormalColor(color);
        // In the built row the background is the visual's own foreground, so painting it here as
        // well would bypass the visual.
        return;
    }
    if (parts.background != nullptr) parts.background->SetColor(color);
}

}  // namespace cv
