/*
 * Copies a node's y position into its z on enabling; later moves need another Apply.
 */
#include "village/widgets/sprite_sorter.h"

#include "engine/scene/node.h"

namespace cv {

void SpriteSorter::Apply(Node* node) {
    if (node == nullptr) return;
    const Vec3 p = node->Position();
    node->SetPosition({p.x, p.y, p.y});
}

void SpriteSorter::OnEnable() {
    Apply(node());
}

}  // namespace cv
