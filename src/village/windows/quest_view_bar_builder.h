#pragma once
// Builds the quest bar on the village screen's HUD canvas (1080 x 1920 reference): a column at
// the top left, under the resource bars, holding the level strip and then the quest rows, which
// give way to the level-up or the next-village button once the level's quests are collected.
// The tree, by name:
//
//   questViewBar                        QuestViewBar (a column that closes up around hidden rows)
//     levelStrip                        questIcon, segments/{doneSegment<i>, notDoneSegment<i>}, nextIcon
//     QuestViewButton                   three of them, in order (QuestViewButton, HoldableButton)
//       Content                         renamed to the shown quest's id
//         iconBack, icon, progressComplete, label,
//         progressBar/{progressTrack/progressFill, progressLabel},
//         rewardLabels/rewardLabel<k>/icon
//     OnLevelUpClick, OnGoNextClick     HoldableButtons
//
// so "v1_build_sawmill/progressLabel" is the sawmill quest's "0/1".
namespace cv {

class Node;
class QuestViewBar;

inline constexpr int QuestBarButtons = 3;
// Segments of each kind in the level strip (a level with more quests draws this many).
inline constexpr int QuestBarSegments = 8;
// Reward items a row shows (a quest paying more shows the first ones).
inline constexpr int QuestBarRewardLabels = 5;

QuestViewBar* BuildQuestViewBar(Node* hudCanvas);

}  // namespace cv
