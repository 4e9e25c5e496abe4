#pragma once
// The expedition screen's own controls: the touch area with its stick over the whole map, the
// shovel bar with its refill countdown at the top, and the way back to the village.
namespace cv {

class HoldableButton;
class LootJoystick;
class LootJoystickActivator;
class Node;
class ResourceViewBar;

struct LootHud {
    LootJoystickActivator* activator = nullptr;
    LootJoystick* joystick = nullptr;
    ResourceViewBar* shovelBar = nullptr;
    HoldableButton* exitButton = nullptr;
};

LootHud BuildLootHud(Node* canvas);

}  // namespace cv
