#pragma once
// Overrides of the sizes a layout group reads from a child (values below 0 are unset), and a
// way to take a child out of its group's layout.
#include "engine/scene/component.h"

namespace cv {

class LayoutElement : public Component {
public:
    bool IgnoreLayout() const { return ignoreLayout; }
    void SetIgnoreLayout(bool value) { ignoreLayout = value; }
    float MinWidth() const { return minWidth; }
    float MinHeight() const { return minHeight; }
    float PreferredWidth() const { return preferredWidth; }
    float PreferredHeight() const { return preferredHeight; }
    float FlexibleWidth() const { return flexibleWidth; }
    float FlexibleHeight() const { return flexibleHeight; }
    void SetMinWidth(float v) { minWidth = v; }
    void SetMinHeight(float v) { minHeight = v; }
    void SetPreferredWidth(float v) { preferredWidth = v; }
    void SetPreferredHeight(float v) { preferredHeight = v; }
    void SetFlexibleWidth(float v) { flexibleWidth = v; }
    void SetFlexibleHeight(float v) { flexibleHeight = v; }

    // axis 0 = width, 1 = height.
    float Min(int axis) const { return axis == 0 ? minWidth : minHeight; }
    float Preferred(int axis) const { return axis == 0 ? preferredWidth : preferredHeight; }
    float Flexible(int axis) const { return axis == 0 ? flexibleWidth : flexibleHeight; }

private:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

}  // namespace cv
