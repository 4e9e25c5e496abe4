#pragma once
// Builds a tool's button for the mine screen: the game's standard button with the tool's icon
// to drag, a count badge and a golden frame while the tool is selected.
#include "economy/mine_records.h"
#include "engine/math.h"

namespace cv {

class Node;
class UIMineToolButton;

UIMineToolButton* BuildMineToolButton(Node* parent, MineToolType type, Vec2 position, Vec2 size);

}  // namespace cv
