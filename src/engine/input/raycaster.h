#pragma once
// Which node a screen point hits. UI first: the topmost graphic with raycastTarget under the
// point, over root canvases from the highest sorting order down and, within a canvas, the
// last drawn first (later siblings over earlier ones, children over parents); inactive nodes,
// disabled graphics, subtrees under a CanvasGroup that does not block raycasts and points
// outside an enclosing RectMask2D are skipped. Then world objects with a WorldCollider under the
// point (through the main camera), nearest first: smaller z first, then later in tree order.
#include <vector>

#include "engine/math.h"

namespace cv {

class Node;
class SceneManager;

struct Raycaster {
    // Every hit, topmost first.
    static std::vector<Node*> RaycastAll(const SceneManager& scenes, Vec2 screenPoint);
    static Node* RaycastUI(const SceneManager& scenes, Vec2 screenPoint);
    static Node* RaycastWorld(const SceneManager& scenes, Vec2 screenPoint);
    // The topmost hit of either kind, or null.
    static Node* Raycast(const SceneManager& scenes, Vec2 screenPoint);
};

}  // namespace cv
