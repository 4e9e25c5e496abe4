#pragma once
// The rounded counter look shared by the top bars and the gem and worker counters: a cream pill
// with a tan rim and a soft shadow, and a round icon seat at its left end.
#include <string>

#include "engine/math.h"

namespace cv {

class Image;
class Node;
class RectTransform;
class RoundedRect;

namespace pill {

constexpr Color Rim = Color::Rgb(0xE9CFA8);
constexpr Color IconSeat = Color::Rgb(0xFFE9C7);
constexpr float IconInset = 6.0f;

// The pill's root (named `name`), holding "Shadow", "Rim" and "Fill" (the fill catches taps
// when `tappable`); content added under the root draws over them.
RectTransform* Make(Node* parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size, bool tappable = false);
// The round seat at the pill's left end with the icon in it; returns the icon.
Image* IconSeatAtLeft(Node* pill, const std::string& iconId, float pillHeight);
// Width of the seat plus its inset: where the pill's text may start.
float ContentLeft(float pillHeight);
// A rounded rectangle filling its new child.
RoundedRect* Rounded(Node* parent, const char* name, Color color, float radius);

}  // namespace pill
}  // namespace cv
