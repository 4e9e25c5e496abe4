#pragma once
// The expedition map, hand-made: a meadow walled in by fir trees, sandy paths, a pond, trees
// and rocks the hero walks around, dig spots (the loot places) and the hero's start points.
// World units; the meadow spans MapSize around the origin.
#include <vector>

#include "engine/math.h"

namespace cv {

class LootHeroController;
class LootJoystick;
class LootPhysics;
class LootPlaceView;
class Node;

struct LootMap {
    static constexpr Vec2 MapSize{16.0f, 22.0f};
    static constexpr float HeroSpeed = 6.0f;  // a full stick walks at half of it

    Node* world = nullptr;
    Node* startPoints = nullptr;
    std::vector<LootPlaceView*> places;
    LootHeroController* hero = nullptr;
    Node* cameraTarget = nullptr;
};

LootMap BuildLootMap(Node* world, LootPhysics* physics, LootJoystick* joystick);

}  // namespace cv
