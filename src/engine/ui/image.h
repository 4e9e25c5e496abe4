#pragma once
// An icon from the icon map, or a plain coloured rectangle when no icon is set; optionally
// filled only in part (progress bars, radial timers).
#include <string>

#include "engine/ui/graphic.h"

namespace cv {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts. Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: Bottom,
// Right, Top, Left.
enum class FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1, RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

class Image : public Graphic {
public:
    const std::string& Icon() const { return icon; }
    // An icon id ("wood") or path ("2d/Icons/wood"); empty draws a plain rectangle.
    void SetIcon(std::string id) { icon = std::move(id); }

    ImageType Type() const { return type; }
    void SetType(ImageType value) { type = value; }
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value) { fillMethod = value; }
    // 0..1 (clamped); used when the type is Filled.
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value) { fillAmount = Clamp01(value); }
    int GetFillOrigin() const { return fillOrigin; }
    void SetFillOrigin(int origin) { fillOrigin = origin; }
    void SetFillOrigin(FillOrigin origin) { fillOrigin = static_cast<int>(origin); }
    bool FillClockwise() const { return fillClockwise; }
    void SetFillClockwise(bool value) { fillClockwise = value; }
    // Fits the icon inside the rectangle with its own aspect ratio (centred).
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value) { preserveAspect = value; }

    // Shortcut: a Filled image with this method and amount.
    void SetFilled(FillMethod method, float amount) {
        type = ImageType::Filled;
        fillMethod = method;
        SetFillAmount(amount);
    }

    // The local rectangle actually drawn (after preserveAspect).
    Rect DrawnRect() const;

    void EmitDraw(UiDrawContext& context) override;

private:
    std::string icon;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
};

}  // namespace cv
