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
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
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

    bool operator==(const DrawRectCmd&) const = default;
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

    bool operator==(const DrawIconCmd&) const = default;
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
    // The rim is the text stamped in this colour around itself, each stamp at OutlineColor.a
    // times TextColor.a.
    Color OutlineColor{0, 0, 0, 0.8f};
    bool Shadow = false;
    float Rotation = 0;
    const Node* Source = nullptr;

    bool operator==(const DrawTextCmd&) const = default;
};

struct DrawVertex {
    float X = 0, Y = 0;
    Color VertexColor;
    float U = 0, V = 0;  // texture coordinates when the mesh has an icon

    bool operator==(const DrawVertex&) const = default;
};

// Triangles (three indices each) over the vertices; with an icon the vertices' U, V sample it.
struct DrawMeshCmd {
    std::vector<DrawVertex> Vertices;
    std::vector<int> Indices;
    std::string Icon;
    const Node* Source = nullptr;

    bool operator==(const DrawMeshCmd&) const = default;
};

// Clipping for scroll views: Push sets the clip to its rectangle (already intersected with the
// enclosing clip); Pop restores the enclosing clip, or none when HasClip is false.
struct DrawPushClipCmd {
    float X = 0, Y = 0, W = 0, H = 0;
    const Node* Source = nullptr;

    bool operator==(const DrawPushClipCmd&) const = default;
};
struct DrawPopClipCmd {
    bool HasClip = false;
    float X = 0, Y = 0, W = 0, H = 0;

    bool operator==(const DrawPopClipCmd&) const = default;
};

using DrawCommand = std::variant<DrawRectCmd, DrawIconCmd, DrawTextCmd, DrawMeshCmd, DrawPushClipCmd, DrawPopClipCmd>;

// The frame's commands. Clearing keeps every command object, and the next frame writes into
// them again (Add), so strings and vertex arrays keep their storage: a screen that looks the
// same from frame to frame allocates nothing to describe it. A slot whose command kind changes
// parks its old command for a later command of that kind.
class DrawCommands {
public:
    using const_iterator = std::vector<DrawCommand>::const_iterator;
    using iterator = std::vector<DrawCommand>::iterator;

    DrawCommands() = default;
    DrawCommands(const DrawCommands& other) : slots(other.begin(), other.end()), count(other.count) {}
    DrawCommands& operator=(const DrawCommands& other) {
        if (this != &other) {
            clear();
            for (const DrawCommand& c : other) push_back(c);
        }
        return *this;
    }
    DrawCommands(DrawCommands&&) noexcept = default;
    DrawCommands& operator=(DrawCommands&&) noexcept = default;

    // The next command, of kind T, with every field at its default (its buffers kept).
    template <typename T>
    T& Add() {
        if (count == slots.size()) {
            slots.emplace_back(std::in_place_type<T>);
            return std::get<T>(slots[count++]);
        }
        DrawCommand& slot = slots[count++];
        if (T* same = std::get_if<T>(&slot)) {
            Reset(*same);
            return *same;
        }
        Park(slot);
        if constexpr (OwnsBuffers<T>) {
            std::vector<T>& spare = Spare<T>();
            if (!spare.empty()) {
                T& reused = slot.emplace<T>(std::move(spare.back()));
                spare.pop_back();
                Reset(reused);
                return reused;
            }
        }
        return slot.emplace<T>();
    }

    void push_back(const DrawCommand& command) {
        std::visit([this](const auto& cmd) { Assign(Add<std::decay_t<decltype(cmd)>>(), cmd); }, command);
    }
    template <typename T>
    DrawCommand& emplace_back(const T& command) {
        if constexpr (std::is_same_v<T, DrawCommand>) {
            push_back(command);
        } else {
            Assign(Add<T>(), command);
        }
        return slots[count - 1];
    }
    // Drops the last command (its object stays for reuse).
    void pop_back() {
        if (count > 0) --count;
    }
    void clear() { count = 0; }

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    DrawCommand& operator[](std::size_t i) { return slots[i]; }
    const DrawCommand& operator[](std::size_t i) const { return slots[i]; }
    DrawCommand& back() { return slots[count - 1]; }
    const DrawCommand& back() const { return slots[count - 1]; }
    iterator begin() { return slots.begin(); }
    iterator end() { return slots.begin() + static_cast<std::ptrdiff_t>(count); }
    const_iterator begin() const { return slots.begin(); }
    const_iterator end() const { return slots.begin() + static_cast<std::ptrdiff_t>(count); }

private:
    static void Reset(DrawRectCmd& c) { c = {}; }
    static void Reset(DrawPushClipCmd& c) { c = {}; }
    static void Reset(DrawPopClipCmd& c) { c = {}; }
    static void Reset(DrawIconCmd& c) {
        std::string icon = std::move(c.Icon);
        icon.clear();
        c = {};
        c.Icon = std::move(icon);
    }
    static void Reset(DrawTextCmd& c) {
        std::string text = std::move(c.Text);
        text.clear();
        c = {};
        c.Text = std::move(text);
    }
    static void Reset(DrawMeshCmd& c) {
        c.Vertices.clear();
        c.Indices.clear();
        c.Icon.clear();
        c.Source = nullptr;
    }
    // Copies into a reused command without giving up its buffers.
    template <typename T>
    static void Assign(T& to, const T& from) {
        if constexpr (std::is_same_v<T, DrawMeshCmd>) {
            to.Vertices.assign(from.Vertices.begin(), from.Vertices.end());
            to.Indices.assign(from.Indices.begin(), from.Indices.end());
            to.Icon.assign(from.Icon);
            to.Source = from.Source;
        } else {
            to = from;
        }
    }
    // Keeps a command with buffers of its own for a later command of its kind.
    void Park(DrawCommand& slot) {
        if (auto* icon = std::get_if<DrawIconCmd>(&slot)) spareIcons.push_back(std::move(*icon));
        if (auto* text = std::get_if<DrawTextCmd>(&slot)) spareTexts.push_back(std::move(*text));
        if (auto* mesh = std::get_if<DrawMeshCmd>(&slot)) spareMeshes.push_back(std::move(*mesh));
    }
    template <typename T>
    static constexpr bool OwnsBuffers =
        std::is_same_v<T, DrawIconCmd> || std::is_same_v<T, DrawTextCmd> || std::is_same_v<T, DrawMeshCmd>;
    template <typename T>
    std::vector<T>& Spare() {
        if constexpr (std::is_same_v<T, DrawIconCmd>) {
            return spareIcons;
        } else if constexpr (std::is_same_v<T, DrawTextCmd>) {
            return spareTexts;
        } else {
            return spareMeshes;
        }
    }

    std::vector<DrawCommand> slots;
    std::size_t count = 0;
    std::vector<DrawIconCmd> spareIcons;
    std::vector<DrawTextCmd> spareTexts;
    std::vector<DrawMeshCmd> spareMeshes;
};

struct DrawList {
    DrawCommands Commands;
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
