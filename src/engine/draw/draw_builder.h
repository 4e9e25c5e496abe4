#pragma once
// Builds a frame's draw list from the loaded scenes.
//   1. The screen size is stored (Screen::SetSize) and every canvas's layout is rebuilt.
//   2. World: every active SpriteRenderer and world ParticleBurst, through the main camera
//      (nothing when there is none), ordered by sortingOrder, then z far to near (larger z
//      first), then tree order (active scene before kept objects); then world-space canvases.
//   3. Screen-space root canvases in sorting order; each subtree in tree order (parents before
//      children, earlier siblings first); RectMask2D clips its subtree; CanvasGroup alpha fades
//      it (a subtree faded to 0 is skipped).
#include "engine/draw/draw_list.h"
#include "engine/math.h"

namespace cv {

class SceneManager;

void BuildDrawList(const SceneManager& scenes, Vec2 screenSize, DrawList& out);

}  // namespace cv
