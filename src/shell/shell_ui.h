#pragma once
// Small builders for UI node trees, so screen code reads as a description of the screen
// instead of a list of component calls. Every node they make has a RectTransform.
#include <string>

#include "engine/math.h"
#include "engine/ui/text_anchor.h"
#include "shell/shape_graphic.h"

namespace cv {

class LocalizeText;

class Canvas;
class Image;
class Node;
class RectTransform;
class Scene;
class Text;

namespace ui {

// A screen-space root canvas covering the window (reference 1080 x 1920).
Node* MakeCanvas(Scene& scene, std::string name, int sortingOrder = 0);
// The same as a child of a given node (for kept objects built by templates).
Node* MakeCanvasUnder(Node* parent, std::string name, int sortingOrder = 0);

// A plain child with a RectTransform filling its parent.
RectTransform* MakeRect(Node* parent, std::string name);
// A child anchored at one point of its parent, of a fixed size.
RectTransform* MakeFixed(Node* parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                         Vec2 pivot = {0.5f, 0.5f});

// A filled shape of the given kind on a new child filling its parent (place it afterwards).
ShapeGraphic* MakeShape(Node* parent, std::string name, ShapeKind kind, Color color,
                        float cornerRadius = 0.0f);
// An icon from the icon map on a new child filling its parent, kept in its aspect ratio.
Image* MakeIcon(Node* parent, std::string name, std::string iconId);
// A text label on a new child filling its parent.
Text* MakeLabel(Node* parent, std::string name, std::string text, float fontSize, Color color,
                TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);

// Places an existing RectTransform at one point of its parent with a fixed size.
RectTransform* Place(RectTransform* rt, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});

// A rounded panel: a node named `name` holding a soft drop shadow ("Shadow") and the rounded
// fill ("Fill"); content added under the returned node afterwards draws over both.
RectTransform* MakePanel(Node* parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size, Color fill,
                         float cornerRadius = 36.0f);
// The fill of a panel made by MakePanel.
ShapeGraphic* PanelFill(RectTransform* panel);

// Makes the label follow the player's language with the text of `key`, when the tables know
// the key; otherwise the label keeps its built-in English text. Returns the component or none.
LocalizeText* Localize(Text* label, const std::string& key);

}  // namespace ui
}  // namespace cv
