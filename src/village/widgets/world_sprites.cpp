/*
 * Makes a child node with a sprite renderer, for a flat shape or a standing icon, and returns the
 * renderer for further tuning.
 */
#include "village/widgets/world_sprites.h"

#include "engine/scene/node.h"
#include "village/widgets/sprite_sorter.h"

namespace cv {

SpriteRenderer* MakeShapeSprite(Node* parent, const char* name, Vec3 at, SpriteShape shape, Vec2 size, Color color) {
    Node* n = parent->CreateChild(name);
    n->SetLocalPosition(at);
    auto* sprite = n->AddComponent<SpriteRenderer>();
    sprite->SetShape(shape);
    sprite->SetSize(size);
    sprite->SetColor(color);
    return sprite;
}

SpriteRenderer* MakeStandingIcon(Node* parent, const char* name, const char* icon, Vec2 at, float size) {
    Node* n = parent->CreateChild(name);
    // Height doubles as depth: a bush at 3.3 gets depth 3.3 and covers a house at 5.0.
    n->SetLocalPosition({at.x, at.y, at.y});
    auto* sprite = n->AddComponent<SpriteRenderer>();
    sprite->SetIcon(icon);
    sprite->SetSize({size, size});
    sprite->SetPivot({0.5f, 0.0f});
    n->AddComponent<SpriteSorter>();
    return sprite;
}

}  // namespace cv
