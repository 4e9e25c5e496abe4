#pragma once
// Clips the drawing of its node's subtree to the node's rectangle (axis-aligned on screen), and
// pointer hits outside it. Scroll views put one on their viewport.
#include "engine/scene/component.h"

namespace cv {

class RectMask2D : public Component {};

}  // namespace cv
