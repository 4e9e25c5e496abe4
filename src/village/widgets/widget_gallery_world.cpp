/*
 * Lays out the gallery's world strip in one pass: a camera, then a world node holding the meadow,
 * standing decorations, clouds, the cats' holder and a graph of waypoints. No cat is created here.
 * BuildGalleryWorld registers two template builders by name and hands the same names to the gate
 * waypoint as units to spawn. The small helpers return the component or node they made, so the
 * caller can go on tuning it or link it to others.
 */
#include "engine/assets/templates.h"
#include "engine/camera/camera.h"
#include "engine/draw/sprite_renderer.h"
#include "engine/scene/animator.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "shell/palette.h"
#include "village/widgets/cloud_view.h"
#include "village/widgets/unit_view.h"
#include "village/widgets/units_parent_singleton.h"
#include "village/widgets/waypoint_view.h"
#include "village/widgets/wheat_swing.h"
#include "village/widgets/widget_gallery.h"
#include "village/widgets/world_sprites.h"

namespace cv {
namespace {

constexpr Color SkyColor = Color::Rgb(0xA9DDF5);

// Leaves the pivot at the centre unless told otherwise, so `at` is the middle of a shape and half
// its size lies on either side.
SpriteRenderer* Sprite(Node* parent, const char* name, Vec2 at, float z, SpriteShape shape, Vec2 size,
                       Color color, Vec2 pivot = {0.5f, 0.5f}) {
    SpriteRenderer* sprite = MakeShapeSprite(parent, name, {at.x, at.y, z}, shape, size, color);
    sprite->SetPivot(pivot);
    return sprite;
}

// The pivot at the bottom centre makes the node's position the point where the cat stands, as with
// the standing icons. The UnitView is handed the animator and sprite of its own node.
Node* BuildCatTemplate(Node* parent, const char* name, const char* icon, float size, float speed) {
    Node* cat = parent->CreateChild(name);
    auto* sprite = cat->AddComponent<SpriteRenderer>();
    sprite->SetIcon(icon);
    sprite->SetSize({size, size});
    sprite->SetPivot({0.5f, 0.0f});
    auto* animator = cat->AddComponent<Animator>();
    auto* unit = cat->AddComponent<UnitView>();
    unit->SetSpeed(speed);
    unit->SetAnimator(animator);
    unit->SetPicture(sprite);
    return cat;
}

// The node itself is not scaled: every offset and size is multiplied instead, so at scale 0.6 the
// shade is 1.32 wide rather than 2.2. Depth 50 puts clouds in front of the ground shapes (99 to
// 101) and behind the standing icons, whose depth is their height.
CloudView* Cloud(Node* parent, const char* name, Vec2 at, float scale, float speed, SpriteRenderer* ground) {
    Node* cloud = parent->CreateChild(name);
    cloud->SetLocalPosition({at.x, at.y, 50.0f});
    const Color white{1.0f, 1.0f, 1.0f, 0.95f};
    Sprite(cloud, "Shade", Vec2{0.1f, -0.18f} * scale, 0.0f, SpriteShape::Ellipse, Vec2{2.2f, 0.7f} * scale,
           Color::Rgb(0xE2ECF5));
    Sprite(cloud, "Left", Vec2{-0.6f, -0.05f} * scale, 0.0f, SpriteShape::Ellipse, Vec2{1.1f, 0.75f} * scale,
           white);
    Sprite(cloud, "Right", Vec2{0.65f, 0.0f} * scale, 0.0f, SpriteShape::Ellipse, Vec2{1.2f, 0.8f} * scale,
           white);
    Sprite(cloud, "Top", Vec2{0.0f, 0.22f} * scale, 0.0f, SpriteShape::Ellipse, Vec2{1.3f, 1.0f} * scale,
           white);
    auto* view = cloud->AddComponent<CloudView>();
    view->SetSpeed(speed);
    view->SetGround(ground);
    return view;
}

}  // namespace

void BuildGalleryWorld(Scene& scene) {
    Node* cameraNode = scene.CreateNode("Camera");
    cameraNode->SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto* camera = cameraNode->AddComponent<Camera>();
    camera->SetOrthographicSize(10.0f);
    camera->SetBackgroundColor(SkyColor);

    Node* world = scene.CreateNode("World");
    // The meadow lies behind everything on it (depth 100; decorations and cats sort by height).
    SpriteRenderer* ground = Sprite(world, "Ground", {0.0f, 4.15f}, 100.0f, SpriteShape::RoundedRect,
                                    {11.8f, 4.3f}, palette::Leaf);
    ground->SetCornerRadius(0.9f);
    // The meadow covers heights 2.0 to 6.3 and this strip 1.6 to 2.3. Being one step deeper, it
    // shows just below the meadow, as a darker rim.
    Sprite(world, "GroundEdge", {0.0f, 1.95f}, 101.0f, SpriteShape::RoundedRect, {11.8f, 0.7f}, palette::Moss)
        ->SetCornerRadius(0.35f);
    Sprite(world, "Path", {0.3f, 3.9f}, 99.0f, SpriteShape::Ellipse, {6.5f, 1.6f}, Color::Rgb(0xE6C88E));

    Node* decor = world->CreateChild("Decorations");
    MakeStandingIcon(decor, "House", "house", {-3.9f, 5.0f}, 1.7f);
    MakeStandingIcon(decor, "Tree", "tree", {-1.6f, 5.2f}, 1.5f);
    MakeStandingIcon(decor, "Well", "well", {1.0f, 5.25f}, 1.1f);
    MakeStandingIcon(decor, "TreeRight", "tree", {4.3f, 5.0f}, 1.4f);
    MakeStandingIcon(decor, "Bush", "bush", {2.9f, 3.3f}, 0.8f);
    MakeStandingIcon(decor, "Flowers", "flowers", {0.4f, 2.35f}, 0.7f);
    for (int i = 0; i < 4; ++i) {
        // The x steps are -4.5, -3.95, -3.4 and -2.85. Odd stalks stand 0.08 higher, which also
        // places them slightly behind their neighbours.
        SpriteRenderer* wheat =
            MakeStandingIcon(decor, "Wheat", "wheat", {-4.5f + 0.55f * i, 2.25f + 0.08f * (i % 2)}, 0.85f);
        wheat->node()->AddComponent<WheatSwing>();
    }

    Node* clouds = world->CreateChild("Clouds");
    Cloud(clouds, "CloudA", {-3.0f, 7.2f}, 1.0f, 0.45f, ground);
    Cloud(clouds, "CloudB", {2.5f, 7.8f}, 0.8f, 0.7f, ground);
    Cloud(clouds, "CloudC", {5.0f, 6.8f}, 0.6f, -0.35f, ground);

    // Cats come in at the left, wander, and some leave at the right.
    Templates::Register("Gallery/Cat",
                        [](Node* parent) { return BuildCatTemplate(parent, "Cat", "hero", 1.05f, 1.3f); });
    // Smaller and faster than the cat. Neither builder captures anything, so both stay callable
    // after this function has returned.
    Templates::Register("Gallery/Kitten",
                        [](Node* parent) { return BuildCatTemplate(parent, "Kitten", "cat", 0.8f, 1.7f); });

    Node* holder = world->CreateChild("Cats");
    holder->AddComponent<UnitsParentSingleton>();

    Node* paths = world->CreateChild("Waypoints");
    auto waypoint = [paths](const char* name, Vec2 at, float delay) {
        Node* n = paths->CreateChild(name);
        n->SetLocalPosition({at.x, at.y, 0.0f});
        auto* w = n->AddComponent<WaypointView>();
        w->SetDelay(delay);
        return w;
    };
    WaypointView* gate = waypoint("Gate", {-5.6f, 3.0f}, 0.2f);
    WaypointView* houseDoor = waypoint("HouseDoor", {-3.0f, 4.5f}, 1.5f);
    WaypointView* square = waypoint("Square", {-0.4f, 3.3f}, 1.0f);
    WaypointView* well = waypoint("WellSide", {1.9f, 4.7f}, 2.0f);
    WaypointView* meadow = waypoint("Meadow", {3.6f, 2.8f}, 1.2f);
    // The meadow's right edge is at 5.9, so a cat heading here walks off the grass.
    WaypointView* exit = waypoint("Exit", {6.2f, 3.6f}, 0.0f);
    exit->SetFinal(true);
    // All waypoints are made before any is linked, because the graph has loops: HouseDoor, Square,
    // WellSide and back, and Square to Meadow and back. Exit is reached through Meadow alone and
    // has no next point.
    gate->AddNext(houseDoor);
    houseDoor->AddNext(square);
    square->AddNext(well);
    square->AddNext(meadow);
    well->AddNext(houseDoor);
    well->AddNext(meadow);
    meadow->AddNext(square);
    meadow->AddNext(exit);
    // These strings must match the registered template names exactly.
    gate->AddSpawnUnit("Gallery/Cat");
    gate->AddSpawnUnit("Gallery/Kitten");
    gate->SetSpawnDelay({3.0f, 6.0f});
}

}  // namespace cv
