#pragma once
// One frame's drawing as plain data, in drawing order, in WINDOW PIXELS: origin at the top-left
// corner of the window, x to the right, y downwards (SDL's convention). The renderer only
// rasterises these commands; everything about placement, order, clipping, fading and text layout
// has been decided when the list is built.
//
// Boxes (X, Y, W, H) give the unrotated box: its top-left corner and size. Rotation is in
// degrees clockwise about the box centre (SDL_RenderCopyEx's convention). Colours are 0..1 with
// every fade already multiplied into the alpha.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/math.h"

namespace cv {

class Node;

// A filled rectangle.
struct DrawRectCmd {
    float X = 0, Y = 0, W = 0, H = 0;
    float Rotation = 0;
    Color Fill;
    const Node* Source = nullptr;  // the node that produced it (valid during the frame only)
};

// An icon (emoji or image from the icon map) stretched into a box. U0..U1 and V0..V1 select
// the part of the image to draw (0..1, V from the top), used by horizontal and vertical fills.
struct DrawIconCmd {
    std::string Icon;
    float X = 0, Y = 0, W = 0, H = 0;
    float Rotation = 0;
    Color Tint;
    float U0 = 0, V0 = 0, U1 = 1, V1 = 1;
    bool FlipX = false;
    bool FlipY = false;
    const Node* Source = nullptr;
};

// One laid-out run of text in a single style. X, Y is the top-left corner of the run's line
// box; W, H its measured size. FontSize is in window pixels. The text has no markup and no line
// breaks.
struct DrawTextCmd {
    std::string Text;
    float X = 0, Y = 0, W = 0, H = 0;
    float FontSize = 0;
    bool Bold = false;
    Color TextColor;
    bool Outline = false;  // a dark rim for readability over busy art
    Color OutlineColor{0, 0, 0, 0.8f};
    bool Shadow = false;
    float Rotation = 0;
    const Node* Source = nullptr;
};

struct DrawVertex {
    float X = 0, Y = 0;
    Color VertexColor;
    float U = 0, V = 0;  // texture coordinates when the mesh has an icon
};

// Triangles (three indices each) over the vertices; with an icon the vertices' U, V sample it.
struct DrawMeshCmd {
    std::vector<DrawVertex> Vertices;
    std::vector<int> Indices;
    std::string Icon;
    const Node* Source = nullptr;
};

// Clipping for scroll views: Push sets the clip to its rectangle (already intersected with the
// enclosing clip); Pop restores the enclosing clip, or none when HasClip is false.
struct DrawPushClipCmd {
    float X = 0, Y = 0, W = 0, H = 0;
    const Node* Source = nullptr;
};
struct DrawPopClipCmd {
    bool HasClip = false;
    float X = 0, Y = 0, W = 0, H = 0;
};

using DrawCommand = std::variant<DrawRectCmd, DrawIconCmd, DrawTextCmd, DrawMeshCmd, DrawPushClipCmd, DrawPopClipCmd>;

struct DrawList {
    std::vector<DrawCommand> Commands;
    Color ClearColor{0.55f, 0.78f, 0.45f, 1.0f};  // the main camera's background when there is one
    Vec2 ScreenSize;
    // Index of the first command of the UI (everything before it is the world).
    std::size_t FirstUiCommand = 0;

    void Clear() {
        Commands.clear();
        FirstUiCommand = 0;
    }
    std::size_t Size() const { return Commands.size(); }
};

}  // namespace cv
