#pragma once
// The pieces the upgrade window's builder makes its panels from: cards, captions, bars, price
// strips and buttons in the window's one look. Positions are in canvas units from the top-left
// corner of the parent (x right, y down).
#include <string>

#include "engine/math.h"
#include "engine/ui/text_anchor.h"

namespace cv {

class HoldableButton;
class Image;
class LayoutElement;
class Node;
class RectTransform;
class ResourcesView;
class RoundedRect;
class Text;

namespace upgrade_ui {

constexpr float CardWidth = 992.0f;
constexpr float Margin = 28.0f;
constexpr float ButtonWidth = 320.0f;
constexpr float ButtonHeight = 124.0f;
constexpr float StripHeight = 84.0f;
// A buy row: the price strip on the left, the button on the right, ButtonHeight tall.
constexpr float StripWidth = CardWidth - 16.0f - Margin - ButtonWidth - 20.0f;
constexpr float CaptionSize = 44.0f;
constexpr float BodySize = 36.0f;

// Places rt by its top-left corner at (x, y) below and right of the parent's top-left.
RectTransform* TopLeft(RectTransform* rt, float x, float y, float w, float h);
// The same from the parent's top-right corner (x leftwards).
RectTransform* TopRight(RectTransform* rt, float x, float y, float w, float h);

// A panel node named after its class, sized by the window's vertical layout.
Node* PanelNode(Node* parent, const std::string& name, float height, LayoutElement** element = nullptr);
// The cream card behind a panel's content.
RoundedRect* Card(Node* panel);
RoundedRect* Rounded(Node* parent, const std::string& name, Color colour, float radius);
Text* Label(Node* parent, const std::string& name, const std::string& text, float size, Color colour,
            TextAnchor alignment = TextAnchor::MiddleLeft, bool bold = false);
Image* Icon(Node* parent, const std::string& name, const std::string& iconId);
// The heading of a panel: its icon and a bold caption in the top row.
Text* Heading(Node* panel, const std::string& iconName, const std::string& iconId, const std::string& caption,
              Image** icon = nullptr);
// A rounded track with a fill image across it (0..1 from the left).
Image* Bar(Node* parent, const std::string& fillName, float x, float y, float w, float h, Color fill);
// A strip with "Cost" and a price row that turns amounts the wallet lacks red.
ResourcesView* PriceStrip(Node* parent, float x, float y, float width, const char* name = "priceView");
// The window's action button, its top-right corner `y` below the parent's, Margin in.
HoldableButton* ActionButton(Node* parent, const std::string& name, const std::string& label, const std::string& icon,
                             Color colour, bool holdable, float y);

struct BuyRow {
    ResourcesView* price = nullptr;
    HoldableButton* button = nullptr;
};
// A price and the button that pays it, side by side, starting `y` below the parent's top.
BuyRow MakeBuyRow(Node* parent, float y, const std::string& buttonName, const std::string& label,
                  const std::string& icon, bool holdable);

}  // namespace upgrade_ui
}  // namespace cv
