#pragma once
// What a UI graphic needs to emit its draw commands: the list, the transform from the graphic's
// local space (pivot at the origin, canvas units, y up) to window pixels, and the fade of the
// canvas groups above it.
#include <string_view>

#include "engine/draw/draw_list.h"
#include "engine/scene/affine.h"

namespace cv {

class Canvas;

struct UiDrawContext {
    DrawList* List = nullptr;
    Affine2 LocalToWindow;
    float Alpha = 1.0f;
    const Canvas* RootCanvas = nullptr;
};

// Helpers shared by the graphics: the rotated box of a local rectangle, and a transformed point.
struct WindowBox {
    float X = 0, Y = 0, W = 0, H = 0;
    float Rotation = 0;  // degrees clockwise
    bool Mirrored = false;  // the transform flips the x axis
};
WindowBox ToWindowBox(const Affine2& localToWindow, const Rect& local);
// Appends an icon quad filling the box, tinted, drawn for the given node (full texture, not
// flipped), and returns it for the caller to adjust.
DrawIconCmd& AddIconInBox(DrawList& list, std::string_view icon, const WindowBox& box, Color tint,
                          const Node* source);

}  // namespace cv
