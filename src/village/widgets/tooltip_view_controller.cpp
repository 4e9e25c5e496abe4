/*
 * Shows one shared tooltip bubble at a UI element, sized to its text, and hides it on request or
 * after a delay. The static Show creates the controller from a registered template when none is
 * live, whereas HideHint acts only on an existing one. Build assembles the node tree, Awake claims
 * the shared instance, and ShowAt does the measuring, placing and timing. Pending hide timers
 * belong to the controller and are cancelled on each new show, on hiding and on destruction.
 */
#include "village/widgets/tooltip_view_controller.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/templates.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/scheduler.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/widgets/rounded_rect.h"

namespace cv {
namespace {

// Limit for growth caused by long text. A caller asking for more, say 1000, gets exactly 1000,
// because ShowAt raises the upper bound to match; std::clamp requires the lower bound not to
// exceed the upper.
constexpr float MaxWidth = 900.0f;
constexpr float ScreenMargin = 12.0f;  // screen points kept free at the canvas edges
constexpr Color BubbleColor = Color::Rgb(0x4A3020, 0.95f);

// An empty string counts as blank too, since all_of is true for an empty range. The cast matters
// because isspace is undefined for negative char values, which non-ASCII bytes can produce.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

RoundedRect* AddRounded(Node* parent, const char* name, Color color, float radius) {
    RectTransform* rt = ui::MakeRect(parent, name);
    auto* shape = rt->node()->AddComponent<RoundedRect>();
    shape->SetColor(color);
    shape->SetRadius(radius);
    // The shapes are decoration and should not take pointer hits from what lies beneath.
    shape->SetRaycastTarget(false);
    return shape;
}

}  // namespace

std::string TooltipViewController::LabelText(const std::string& text, const std::string& iconId) {
    if (IsBlank(iconId)) return text;
    return "<sprite name=\"" + iconId + "\"> " + text;
}

void TooltipViewController::Show(RectTransform* rt, const std::string& text, const std::string& iconId,
                                 float width, float height, float hideAfter) {
    if (TooltipViewController* tooltip = Instance(true))
        tooltip->ShowAt(rt, text, iconId, width, height, hideAfter);
}

void TooltipViewController::HideHint() {
    if (TooltipViewController* tooltip = Instance(false)) tooltip->Hide();
}

TooltipViewController* TooltipViewController::Instance(bool create) {
    if (TooltipViewController* live = instance.Get()) return live;
    // Hiding passes false here, so no tooltip is built merely to be hidden.
    if (!create) return nullptr;
    RegisterTemplate();
    Templates::Instantiate(TemplateName, nullptr);
    // The instance is set by Awake during instantiation, so it is read back here and callers still
    // check it for null.
    return instance.Get();
}

void TooltipViewController::Awake() {
    TooltipViewController* live = instance.Get();
    // A second controller removes itself and leaves the first one registered.
    if (live != nullptr && live != this) {
        node()->Destroy();
        return;
    }
    instance = Ref<TooltipViewController>(this);
    SceneManager::Main().DontDestroyOnLoad(node()->Root());
}

void TooltipViewController::OnDestroy() {
    // The delayed hide captures this object, so it must not outlive it.
    Scheduler::Main().CancelAll(this);
    if (instance.Get() == this) instance.Reset();
}

void TooltipViewController::ShowAt(RectTransform* rt, const std::string& text, const std::string& iconId,
                                   float width, float height, float hideAfter) {
    if (tooltip == nullptr || label == nullptr) return;
    tooltip->node()->SetActive(true);
    label->SetText(LabelText(text, iconId));

    // The bubble is at least width x height and grows to hold its text.
    const float w = std::clamp(label->PreferredWidth() + 2.0f * Padding, width, std::max(width, MaxWidth));
    // The width is applied before the height is measured, because the label stretches inside the
    // bubble and its wrapped height depends on that width.
    tooltip->SetSizeDelta({w, height});
    const float h = std::max(height, label->PreferredHeight() + 2.0f * Padding);
    tooltip->SetSizeDelta({w, h});

    // With no target the bubble is resized but stays where it was last placed.
    if (rt != nullptr) {
        const Vec3 at = rt->WorldPivot();
        tooltip->node()->SetPosition({at.x, at.y, 0.0f});
        // Keep it on screen sideways (screen-space canvases: world units are screen points).
        if (const Canvas* canvas = tooltip->GetCanvas()) {
            // Both rectangles are read after the move, so the shift is a correction to the new
            // position. On a screen from 0 to 1000, a 200-wide bubble starting at -20 shifts by
            // 32, and one starting at 900 shifts by -112. If both edges overflow, the right-hand
            // correction replaces the left one.
            const Rect bubble = tooltip->GetScreenRect();
            const Rect screen = canvas->node()->GetRectTransform()->GetScreenRect();
            float shift = 0.0f;
            if (bubble.x < screen.x + ScreenMargin) shift = screen.x + ScreenMargin - bubble.x;
            if (bubble.x + bubble.w > screen.x + screen.w - ScreenMargin) {
                shift = screen.x + screen.w - ScreenMargin - (bubble.x + bubble.w);
            }
            if (shift != 0.0f) tooltip->node()->SetPosition({at.x + shift, at.y, 0.0f});
        }
    }

    Scheduler& scheduler = Scheduler::Main();
    // A timer left from an earlier call would otherwise hide the new text too soon. A hideAfter of
    // zero or less starts no timer, so the bubble stays until Hide is called.
    scheduler.CancelAll(this);
    if (hideAfter > 0.0f) scheduler.Delay(this, hideAfter, [this] { Hide(); });
}

void TooltipViewController::Hide() {
    Scheduler::Main().CancelAll(this);
    if (tooltip != nullptr) tooltip->node()->SetActive(false);
}

bool TooltipViewController::IsShown() const {
    // Checks the whole hierarchy, so a bubble under an inactive parent does not count as shown.
    return tooltip != nullptr && tooltip->node()->ActiveInHierarchy();
}

std::string TooltipViewController::ShownText() const {
    return IsShown() && label != nullptr ? label->GetText() : std::string();
}

void TooltipViewController::RegisterTemplate() {
    // This runs whenever an instance has to be created, so the check keeps the template from being
    // registered again.
    if (!Templates::IsRegistered(TemplateName)) Templates::Register(std::string(TemplateName), &Build);
}

Node* TooltipViewController::Build(Node* parent) {
    Node* root = parent != nullptr ? parent->CreateChild("TooltipViewController")
                                   : ui::MakeCanvas(SceneManager::Main().KeptScene(), "TooltipViewController",
                                                    SortingOrder);
    // A child made under a given parent may lack a rectangle; it then gets one that fills the
    // parent.
    if (root->GetRectTransform() == nullptr) root->AddComponent<RectTransform>()->Stretch();
    // The frame's pivot is the bottom of the bubble: it sits above the point it is shown at.
    RectTransform* frame =
        ui::MakeFixed(root, "Tooltip", {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 50.0f}, {0.5f, 0.0f});
    RoundedRect* shadow = AddRounded(frame->node(), "Shadow", palette::Shadow, 20.0f);
    shadow->GetRectTransform()->Stretch(-3.0f, -8.0f, -3.0f, 2.0f);
    RectTransform* arrow = ui::MakeFixed(frame->node(), "Arrow", {0.5f, 0.0f}, {0.0f, 2.0f}, {30.0f, 30.0f});
    // Turning the square by 45 degrees makes one corner point down as the arrow's tip.
    arrow->node()->SetLocalRotation(45.0f);
    auto* arrowShape = arrow->node()->AddComponent<RoundedRect>();
    arrowShape->SetColor(BubbleColor);
    arrowShape->SetRadius(4.0f);
    arrowShape->SetRaycastTarget(false);
    AddRounded(frame->node(), "Bubble", BubbleColor, 20.0f);
    Text* text = ui::MakeLabel(frame->node(), "Label", "", 30.0f, palette::White, TextAnchor::MiddleCenter);
    text->GetRectTransform()->Stretch(Padding, Padding, Padding, Padding);

    auto* controller = root->AddComponent<TooltipViewController>();
    controller->SetParts(frame, text);
    // Only the frame is switched off; the controller's own node stays active and ready for ShowAt.
    frame->node()->SetActive(false);
    return root;
}

}  // namespace cv
