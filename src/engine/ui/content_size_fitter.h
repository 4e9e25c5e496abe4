#pragma once
// Sizes its node's rectangle to what the content needs: a text's preferred size, or the sizes
// a layout group computes from its children (or a LayoutElement's values).
#include "engine/scene/component.h"

namespace cv {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Component {
public:
    FitMode HorizontalFit() const { return horizontalFit; }
    FitMode VerticalFit() const { return verticalFit; }
    void SetHorizontalFit(FitMode mode) { horizontalFit = mode; }
    void SetVerticalFit(FitMode mode) { verticalFit = mode; }
    FitMode Fit(int axis) const { return axis == 0 ? horizontalFit : verticalFit; }

private:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace cv
