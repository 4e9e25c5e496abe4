#pragma once
// Builds the game's standard button: a rounded face over a darker base (the face hides and the
// content sinks onto the base while pressed), a label and an optional icon, with a
// HoldableButton and its visual wired up.
#include <string>

#include "engine/math.h"

namespace cv {

class HoldableButton;
class Node;

struct HoldableButtonLook {
    Color Normal = Color::Rgb(0x86C25E);
    Color Disabled = Color::Rgb(0xA9A29A);
    float FontSize = 44.0f;
    float Radius = 30.0f;
    std::string Icon;  // icon id shown left of the label; empty for none
};

HoldableButton* MakeHoldableButton(Node* parent, std::string name, std::string label, Vec2 anchor,
                                   Vec2 position, Vec2 size, const HoldableButtonLook& look = {});

}  // namespace cv
