/*
 * Makes the pieces that the window's panels are put together from. Rounded, Label and Icon each
 * create one element under a parent; Heading, Bar, PriceStrip, ActionButton and MakeBuyRow combine
 * such elements and place them with TopLeft and TopRight. The functions keep no state: what they
 * create is attached to the given parent at once, and the returned pointer is for further set-up.
 * Sizes come largely from the constants in the header, so a change there moves several pieces
 * together.
 */
#include "village/windows/upgrade_window_builder_parts.h"

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/holdable_button_builder.h"
#include "village/widgets/resources_view.h"
#include "village/widgets/rounded_rect.h"

namespace cv::upgrade_ui {

RectTransform* TopLeft(RectTransform* rt, float x, float y, float w, float h) {
    // Anchor and pivot are both the top-left corner. The UI's y axis points up, so a distance
    // downwards is negated: (24, 20) becomes the position (24, -20).
    rt->SetFixed({0.0f, 1.0f}, {x, -y}, {w, h}, {0.0f, 1.0f});
    return rt;
}

RectTransform* TopRight(RectTransform* rt, float x, float y, float w, float h) {
    // From the right corner, inwards is the negative direction on both axes.
    rt->SetFixed({1.0f, 1.0f}, {-x, -y}, {w, h}, {1.0f, 1.0f});
    return rt;
}

Node* PanelNode(Node* parent, const std::string& name, float height, LayoutElement** element) {
    RectTransform* rt = ui::MakeRect(parent, name);
    auto* layout = rt->node()->AddComponent<LayoutElement>();
    layout->SetPreferredHeight(height);
    layout->SetMinHeight(0.0f);
    // Handed out for a caller that wants to change the height later; null means it is not needed.
    if (element != nullptr) *element = layout;
    return rt->node();
}

RoundedRect* Rounded(Node* parent, const std::string& name, Color colour, float radius) {
    RectTransform* rt = ui::MakeRect(parent, name);
    auto* shape = rt->node()->AddComponent<RoundedRect>();
    shape->SetColor(colour);
    shape->SetRadius(radius);
    // Placing the shape is left to the caller, and so is switching off its raycast target when it
    // is mere decoration.
    return shape;
}

RoundedRect* Card(Node* panel) {
    return Rounded(panel, "Card", palette::Cream, 32.0f);
}

Text* Label(Node* parent, const std::string& name, const std::string& text, float size, Color colour,
            TextAnchor alignment, bool bold) {
    Text* label = ui::MakeLabel(parent, name, text, size, colour, alignment, bold);
    // Text too tall for its box is cut off instead of running over the pieces below it. Callers
    // that want a single line also turn wrapping off.
    label->SetVerticalOverflow(VerticalWrapMode::Truncate);
    return label;
}

Image* Icon(Node* parent, const std::string& name, const std::string& iconId) {
    return ui::MakeIcon(parent, name, iconId);
}

Text* Heading(Node* panel, const std::string& iconName, const std::string& iconId, const std::string& caption,
              Image** icon) {
    Image* image = Icon(panel, iconName, iconId);
    TopLeft(image->GetRectTransform(), Margin, 26.0f, 68.0f, 68.0f);
    if (icon != nullptr) *icon = image;
    Text* label = Label(panel, "caption", caption, CaptionSize, palette::Cocoa, TextAnchor::MiddleLeft, true);
    label->SetWrap(false);
    // The icon ends at Margin + 68, so 84 leaves a gap of 16. Both boxes share the same top and
    // height, which keeps the caption level with the icon.
    TopLeft(label->GetRectTransform(), Margin + 84.0f, 26.0f, 560.0f, 68.0f);
    return label;
}

Image* Bar(Node* parent, const std::string& fillName, float x, float y, float w, float h, Color fill) {
    // The corner radius follows the height: a bar 40 tall gets 16.
    RoundedRect* track = Rounded(parent, fillName + "Track", palette::Cocoa.WithAlpha(0.12f), h * 0.4f);
    track->SetRaycastTarget(false);
    TopLeft(track->GetRectTransform(), x, y, w, h);
    RectTransform* rt = ui::MakeRect(track->node(), fillName);
    // The inset lets the track show as a rim around the fill. It takes 14 off the height, so a bar
    // has to be taller than that.
    rt->Stretch(7.0f, 7.0f, 7.0f, 7.0f);
    auto* image = rt->node()->AddComponent<Image>();
    image->SetColor(fill);
    // Starts empty; the owner moves it later through the fill amount.
    image->SetFilled(FillMethod::Horizontal, 0.0f);
    image->SetRaycastTarget(false);
    return image;
}

ResourcesView* PriceStrip(Node* parent, float x, float y, float width, const char* name) {
    RoundedRect* strip = Rounded(parent, "PriceStrip", palette::Paper, 24.0f);
    strip->SetRaycastTarget(false);
    TopLeft(strip->GetRectTransform(), x, y, width, StripHeight);
    Text* cost = Label(strip->node(), "costCaption", "Cost", 32.0f, palette::Bark, TextAnchor::MiddleLeft);
    TopLeft(cost->GetRectTransform(), 24.0f, 0.0f, 100.0f, StripHeight);
    ResourcesViewLook look;
    look.Slots = 7;
    look.FontSize = 38.0f;
    look.IconSize = 52.0f;
    look.TextColor = palette::Cocoa;
    const float left = 120.0f;
    const float room = width - left - 16.0f;
    // The view is placed by its centre, hence half the room is added to the left edge. With
    // StripWidth, which comes to 608, the room is 608 - 120 - 16 = 472 and the centre lies at 356.
    ResourcesView* view = MakeResourcesView(strip->node(), name, {0.0f, 0.5f}, {left + room * 0.5f, 0.0f},
                                            {room, StripHeight - 12.0f}, look);
    view->SetMarkUnaffordable(true);
    return view;
}

HoldableButton* ActionButton(Node* parent, const std::string& name, const std::string& label, const std::string& icon,
                             Color colour, bool holdable, float y) {
    HoldableButtonLook look;
    look.Normal = colour;
    look.Disabled = palette::Disabled;
    look.FontSize = 42.0f;
    look.Icon = icon;
    HoldableButton* button =
        MakeHoldableButton(parent, name, label, {1.0f, 1.0f}, {0.0f, 0.0f}, {ButtonWidth, ButtonHeight}, look);
    // Sets the final place; the zero offset passed to MakeHoldableButton is only a starting value.
    TopRight(button->node()->GetRectTransform(), Margin, y, ButtonWidth, ButtonHeight);
    button->SetHoldeable(holdable);
    return button;
}

// The 16 taken off ButtonHeight leaves a face of 108, and centring the 84 tall strip on it puts
// the strip 12 below y. Across, 16 + 608 + 20 + 320 + 28 adds up to the CardWidth of 992, so a
// wider button needs a narrower strip.
BuyRow MakeBuyRow(Node* parent, float y, const std::string& buttonName, const std::string& label,
                  const std::string& icon, bool holdable) {
    BuyRow row;
    // The strip sits level with the button's raised face.
    row.price = PriceStrip(parent, 16.0f, y + (ButtonHeight - 16.0f - StripHeight) * 0.5f, StripWidth);
    row.button = ActionButton(parent, buttonName, label, icon, palette::Leaf, holdable, y);
    return row;
}

}  // namespace cv::upgrade_ui
