/*
 * Reduces a local rectangle under an affine transform to a centred window box with rotation and
 * mirror flag, and copies such a box into a newly appended icon command.
 */
#include "engine/draw/ui_draw_context.h"

#include <cmath>

namespace cv {

WindowBox ToWindowBox(const Affine2& m, const Rect& local) {
    WindowBox box;
    const Vec2 centre = m.Apply(local.Center());
    box.W = m.ScaleX() * local.w;
    box.H = m.ScaleY() * local.h;
    box.X = centre.x - box.W * 0.5f;
    box.Y = centre.y - box.H * 0.5f;
    // Window space has y downwards, so an upright transform has a negative determinant there.
    box.Mirrored = m.Determinant() > 0.0f;
    // A mirrored x axis is negated first, so a pure flip (A = -2, B = 0) reads as 0 degrees, not
    // 180.
    const float angle = box.Mirrored ? std::atan2(-m.B, -m.A) : std::atan2(m.B, m.A);
    box.Rotation = angle * 180.0f / Pi;
    if (std::fabs(box.Rotation) < 1e-4f) box.Rotation = 0.0f;
    return box;
}

// The box's Mirrored flag is not copied; acting on it is left to the caller.
DrawIconCmd& AddIconInBox(DrawList& list, std::string_view icon, const WindowBox& box, Color tint,
                          const Node* source) {
    DrawIconCmd& cmd = list.Commands.Add<DrawIconCmd>();
    cmd.Icon.assign(icon);
    cmd.X = box.X;
    cmd.Y = box.Y;
    cmd.W = box.W;
    cmd.H = box.H;
    cmd.Rotation = box.Rotation;
    cmd.Tint = tint;
    cmd.Source = source;
    return cmd;
}

}  // namespace cv
