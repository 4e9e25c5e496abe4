#pragma once
// Applies content size fitters and layout groups: all widths top-down first, then all heights
// (so wrapped texts measure their height at their final width). The draw list builder and the
// input system rebuild every canvas once per frame; code that reads positions right after
// changing a layout can force it.
namespace cv {

class Node;
class RectTransform;
class SceneManager;

struct LayoutRebuilder {
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    static void RebuildSubtree(Node* root);
    static void RebuildAll(const SceneManager& scenes);
};

}  // namespace cv
