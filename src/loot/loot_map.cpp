/*
 * Lays out a fixed map from tables of coordinates: BuildLootMap hangs the ground, decorations,
 * border, places, start points and hero under one world node and returns what the scene needs in a
 * LootMap. Pictures and collision are separate: sprites are made in any case, while circles,
 * walls, triggers and the hero's body need a LootPhysics. The lanes and the pond have their
 * coordinates in two places, once for drawing and once for keeping tufts or the hero off, so both
 * must change together.
 */
#include "loot/loot_map.h"

#include <array>
#include <cmath>
#include <string_view>

#include "engine/draw/sprite_renderer.h"
#include "engine/scene/animator.h"
#include "engine/scene/node.h"
#include "loot/loot_hero_controller.h"
#include "loot/loot_physics.h"
#include "loot/loot_place_view.h"
#include "shell/palette.h"
#include "village/widgets/pulse_animation_view.h"
#include "village/widgets/wheat_swing.h"
#include "village/widgets/world_sprites.h"

namespace cv {
namespace {

constexpr Color Sand = Color::Rgb(0xE6C88E);
constexpr Color SandEdge = Color::Rgb(0xD2B174);
constexpr Color Meadow = Color::Rgb(0x8CCB62);
constexpr Color MeadowDark = Color::Rgb(0x7BBB55);
constexpr Color MeadowLight = Color::Rgb(0x9DD673);
constexpr Color Water = Color::Rgb(0x7FC8EE);
constexpr Color WaterEdge = Color::Rgb(0xCDEBF7);
constexpr Color Soil = Color::Rgb(0x9A6A3E);
constexpr Color SoilDark = Color::Rgb(0x7A4F2C);
constexpr Color ShadowColour{0.2f, 0.3f, 0.1f, 0.28f};

// Ground pieces lie flat behind everything standing on them (larger depth is farther).
SpriteRenderer* Flat(Node* parent, const char* name, Vec2 at, float depth, SpriteShape shape, Vec2 size, Color colour,
                     float corner = 0.3f) {
    // The depth goes in as z and adds to the parent's own depth.
    SpriteRenderer* sprite = MakeShapeSprite(parent, name, {at.x, at.y, depth}, shape, size, colour);
    sprite->SetCornerRadius(corner);
    return sprite;
}

// Depths fall from 100 for the meadow to 99.3 for the pond, so each later layer covers the earlier
// ones. A new layer needs a depth of its own between its neighbours.
void BuildGround(Node* world) {
    Node* ground = world->CreateChild("Ground");
    Flat(ground, "Meadow", {0.0f, 0.0f}, 100.0f, SpriteShape::RoundedRect, LootMap::MapSize, Meadow, 1.2f);
    // Patches of darker and lighter grass break up the plain green.
    const std::array<std::pair<Vec2, Vec2>, 8> patches{{{{-4.5f, -6.5f}, {4.0f, 2.4f}},
                                                         {{4.0f, -8.5f}, {3.6f, 2.0f}},
                                                         {{-5.0f, 1.0f}, {3.2f, 2.6f}},
                                                         {{5.0f, 0.0f}, {3.0f, 3.4f}},
                                                         {{-3.0f, 8.0f}, {4.2f, 2.2f}},
                                                         {{4.5f, 7.5f}, {3.4f, 2.6f}},
                                                         {{2.5f, -3.0f}, {2.6f, 1.8f}},
                                                         {{-1.5f, 3.8f}, {2.4f, 1.6f}}}};
    int i = 0;
    for (const auto& [at, size] : patches) {
        Flat(ground, "Patch", at, 99.8f, SpriteShape::Ellipse, size, (i++ % 2 == 0) ? MeadowDark : MeadowLight);
    }
    // The paths: a lane up the middle, two crossings and a loop past the pond.
    Node* paths = ground->CreateChild("Paths");
    // The edge is 0.18 larger each way, a rim of 0.09 per side, and its corner radius is 0.45 +
    // 0.09 = 0.54, so the rim keeps its width round the corners. All edges lie behind all sand, so
    // no edge line cuts through a crossing.
    auto lane = [paths](Vec2 at, Vec2 size) {
        Flat(paths, "PathEdge", at, 99.6f, SpriteShape::RoundedRect, size + Vec2{0.18f, 0.18f}, SandEdge, 0.54f);
        Flat(paths, "Path", at, 99.5f, SpriteShape::RoundedRect, size, Sand, 0.45f);
    };
    lane({0.0f, 0.0f}, {1.0f, 19.5f});
    lane({0.0f, 2.2f}, {13.0f, 0.9f});
    lane({-1.2f, -5.6f}, {10.5f, 0.9f});
    lane({4.6f, 5.6f}, {0.9f, 6.0f});
    lane({-3.4f, -8.4f}, {0.9f, 5.0f});
    // The pond, fringed with lighter water.
    Flat(ground, "PondEdge", {-4.6f, 5.3f}, 99.4f, SpriteShape::Ellipse, {4.0f, 2.5f}, WaterEdge);
    Flat(ground, "Pond", {-4.6f, 5.3f}, 99.3f, SpriteShape::Ellipse, {3.6f, 2.1f}, Water);
}

// One standing decoration. The picture's size and the foot's radius are independent, so either can
// be tuned alone.
struct Obstacle {
    const char* name;
    const char* icon;
    Vec2 at;
    float size;
    float radius;  // of its foot; 0 walks through it
};

void BuildDecorations(Node* world, LootPhysics* physics) {
    Node* decor = world->CreateChild("Decorations");
    // The 26 must equal the number of entries: one too many fails to compile, one too few leaves a
    // null icon that the string_view below cannot take.
    const std::array<Obstacle, 26> things{{
        {"Tree", "tree", {-2.6f, -9.0f}, 1.9f, 0.35f},    {"Tree", "tree", {3.0f, -6.9f}, 2.0f, 0.35f},
        {"Tree", "tree", {-6.2f, -3.4f}, 1.8f, 0.35f},    {"Tree", "tree", {6.3f, 3.4f}, 1.9f, 0.35f},
        {"Tree", "tree", {-1.9f, 5.0f}, 1.7f, 0.35f},     {"Tree", "tree", {2.6f, 0.2f}, 1.6f, 0.3f},
        {"Fir", "fir", {-5.8f, 9.0f}, 1.8f, 0.3f},        {"Fir", "fir", {2.2f, 9.1f}, 1.7f, 0.3f},
        {"Rock", "rock", {-4.6f, -2.4f}, 0.9f, 0.35f},    {"Rock", "rock", {6.1f, -5.6f}, 1.0f, 0.4f},
        {"Rock", "rock", {1.6f, 6.9f}, 0.8f, 0.3f},       {"Rock", "rock", {-2.2f, 0.3f}, 0.7f, 0.25f},
        {"Bush", "bush", {-6.4f, -8.0f}, 0.9f, 0.0f},     {"Bush", "bush", {6.0f, -0.4f}, 0.9f, 0.0f},
        {"Bush", "bush", {-0.9f, 8.0f}, 0.8f, 0.0f},      {"Flowers", "flowers", {1.3f, -2.2f}, 0.6f, 0.0f},
        {"Flowers", "flowers", {-3.8f, 3.2f}, 0.6f, 0.0f}, {"Tulip", "tulip", {5.6f, 8.6f}, 0.6f, 0.0f},
        {"Tulip", "tulip", {-6.6f, 2.4f}, 0.6f, 0.0f},    {"Mushroom", "mushroom", {4.1f, -3.9f}, 0.55f, 0.0f},
        {"Mushroom", "mushroom", {-5.2f, -9.6f}, 0.55f, 0.0f}, {"Clover", "clover", {2.0f, -9.5f}, 0.5f, 0.0f},
        {"Duck", "duck", {-4.2f, 5.1f}, 0.7f, 0.0f},      {"Sign", "sign", {1.2f, -0.9f}, 0.9f, 0.2f},
        {"Log", "log", {6.2f, -9.4f}, 0.8f, 0.3f},        {"Butterfly", "butterfly", {-2.6f, -4.4f}, 0.5f, 0.0f},
    }};
    for (const Obstacle& thing : things) {
        SpriteRenderer* sprite = MakeStandingIcon(decor, thing.name, thing.icon, thing.at, thing.size);
        if (thing.radius > 0.0f && physics != nullptr) {
            // The circle is raised by 0.6 of its radius. A tree at y -9.0 with radius 0.35 gets
            // its centre at -8.79 and blocks from -9.14 to -8.44.
            physics->World().CreateStaticCircle(thing.at + Vec2{0.0f, thing.radius * 0.6f}, thing.radius);
        }
        if (std::string_view(thing.icon) == "tulip" || std::string_view(thing.icon) == "flowers") {
            sprite->node()->AddComponent<WheatSwing>();
        }
    }
    // One circle stands in for the drawn ellipse of 3.6 by 2.1; its centre repeats the pond's in
    // BuildGround.
    if (physics != nullptr) physics->World().CreateStaticCircle({-4.6f, 5.3f}, 1.2f);  // the pond

    // Tufts of grass and clover over the whole meadow, on an uneven grid so no rows show.
    const char* tufts[] = {"grass", "clover", "grass", "leaf"};
    // Counts grid cells, 6 to a row. It goes up in the loop's step, so skipped cells count too,
    // and changing a skip rule leaves the other tufts as they were.
    int k = 0;
    for (float y = -9.4f; y < 9.6f; y += 1.7f) {
        for (float x = -6.6f; x < 6.8f; x += 2.3f, ++k) {
            // The cell number alone decides the shift, up to 0.7 across and 0.5 up or down, so the
            // map is the same on each build. Cell 0 moves from {-6.6, -9.4} to {-6.6, -8.9}.
            const float dx = std::sin(static_cast<float>(k) * 2.1f) * 0.7f;
            const float dy = std::cos(static_cast<float>(k) * 1.7f) * 0.5f;
            const Vec2 at{x + dx, y + dy};
            // Off the lanes, where the tufts would sit on sand.
            if (std::abs(at.x) < 0.8f || std::abs(at.y - 2.2f) < 0.7f || std::abs(at.y + 5.6f) < 0.7f) continue;
            // The side lanes run to one side of a crossing, hence the extra test on y. The 0.7 is
            // half a lane, 0.45, plus a margin of 0.25.
            if ((std::abs(at.x - 4.6f) < 0.7f && at.y > 2.4f) || (std::abs(at.x + 3.4f) < 0.7f && at.y < -5.8f)) continue;
            SpriteRenderer* tuft = MakeStandingIcon(decor, "Tuft", tufts[k % 4], at, 0.38f + 0.08f * static_cast<float>(k % 3));
            tuft->SetColor(Color{1.0f, 1.0f, 1.0f, 0.85f});
        }
    }
}

// Fir trees all round: the meadow's edge, and the walls the hero cannot pass.
void BuildBorder(Node* world, LootPhysics* physics) {
    Node* border = world->CreateChild("Border");
    const float halfW = LootMap::MapSize.x * 0.5f;
    const float halfH = LootMap::MapSize.y * 0.5f;
    // Runs on through both loops, so the mix of trees and firs does not restart at the sides.
    int n = 0;
    for (float x = -halfW + 0.4f; x <= halfW - 0.3f; x += 1.3f, ++n) {
        // One icon in three is a tree, at a different remainder in the facing row so the two do
        // not mirror each other; n % 2 staggers them by 0.15.
        MakeStandingIcon(border, "Fir", n % 3 == 1 ? "tree" : "fir", {x, halfH - 1.1f + 0.15f * (n % 2)}, 1.9f);
        MakeStandingIcon(border, "Fir", n % 3 == 2 ? "tree" : "fir", {x + 0.5f, -halfH - 0.2f - 0.15f * (n % 2)}, 1.9f);
    }
    for (float y = -halfH + 0.8f; y <= halfH - 1.0f; y += 1.25f, ++n) {
        MakeStandingIcon(border, "Fir", n % 3 == 0 ? "tree" : "fir", {-halfW - 0.1f + 0.15f * (n % 2), y}, 1.9f);
        MakeStandingIcon(border, "Fir", n % 3 == 1 ? "tree" : "fir", {halfW + 0.1f - 0.15f * (n % 2), y + 0.5f}, 1.9f);
    }
    // The trees are pictures only; the boxes below are what stops the hero.
    if (physics == nullptr) return;
    PhysicsWorld& w = physics->World();
    const float t = 1.0f;
    // Each box is its lower left corner and its size. Together they leave x from -7.5 to 7.5 and y
    // from -10.6 to 10.1 open; top and bottom reach past the sides, which closes the corners.
    w.CreateStaticBox({-halfW - t, -halfH - t, LootMap::MapSize.x + 2.0f * t, t + 0.4f});  // bottom
    w.CreateStaticBox({-halfW - t, halfH - 0.9f, LootMap::MapSize.x + 2.0f * t, t});       // top
    w.CreateStaticBox({-halfW - t, -halfH, t + 0.5f, LootMap::MapSize.y});                 // left
    w.CreateStaticBox({halfW - 0.5f, -halfH, t + 0.5f, LootMap::MapSize.y});               // right
}

LootPlaceView* BuildPlace(Node* parent, const char* name, Vec2 at, LootPhysics* physics) {
    Node* place = parent->CreateChild(name);
    // Depth follows y, so a place lower on the map is nearer and covers what stands higher up.
    place->SetLocalPosition({at.x, at.y, at.y});
    // The mound lies on the ground: it never covers the hero, whichever side it walks.
    Flat(place, "Mound", {0.0f, 0.0f}, 99.0f - at.y, SpriteShape::Ellipse, {1.5f, 0.75f}, Soil);
    // Subtracting at.y undoes the place's own depth: at y 9.0 the local 89.9 adds up to 98.9, in
    // front of the mound at 99.0 and the whole ground.
    Flat(place, "Hole", {0.0f, 0.02f}, 98.9f - at.y, SpriteShape::Ellipse, {0.8f, 0.34f}, SoilDark);
    Node* chest = place->CreateChild("Chest");
    chest->SetLocalPosition({0.0f, 0.05f, 0.0f});
    auto* picture = chest->AddComponent<SpriteRenderer>();
    picture->SetIcon("chest");
    picture->SetSize({0.85f, 0.85f});
    picture->SetPivot({0.5f, 0.0f});
    // A glint over the spot says there is something to find.
    Node* glint = place->CreateChild("Glint");
    // The slightly smaller depth keeps the glint in front of the chest.
    glint->SetLocalPosition({0.45f, 0.85f, -0.01f});
    auto* sparkle = glint->AddComponent<SpriteRenderer>();
    sparkle->SetIcon("sparkle");
    sparkle->SetSize({0.5f, 0.5f});
    auto* pulse = glint->AddComponent<PulseAnimationView>();
    pulse->SetSizes({0.8f, 1.15f});
    pulse->SetDuration(0.9f);

    auto* view = place->AddComponent<LootPlaceView>();
    if (physics != nullptr) {
        // The radius is read once here, so a later SetRadius does not resize the trigger. The view
        // gets the body's id because it removes the body when the place is destroyed.
        view->SetTrigger(physics, physics->World().CreateTrigger(at + Vec2{0.0f, 0.2f}, view->Radius(), view));
    }
    return view;
}

// `cameraTarget` must not be null: it is written without a check.
LootHeroController* BuildHero(Node* world, LootPhysics* physics, LootJoystick* joystick, Node** cameraTarget) {
    Node* hero = world->CreateChild("Hero");
    Flat(hero, "Shadow", {0.0f, 0.02f}, 98.0f, SpriteShape::Ellipse, {0.9f, 0.32f}, ShadowColour);
    Node* image = hero->CreateChild("heroImage");
    auto* picture = image->AddComponent<SpriteRenderer>();
    picture->SetIcon("hero");
    picture->SetSize({1.3f, 1.3f});
    picture->SetPivot({0.5f, 0.0f});
    auto* animator = hero->AddComponent<Animator>();
    auto* controller = hero->AddComponent<LootHeroController>();
    controller->speed = LootMap::HeroSpeed;
    controller->SetParts(picture, animator, joystick);
    // This circle, 0.64 across, is what meets the walls; the 1.3 picture plays no part in
    // collision.
    if (physics != nullptr) controller->SetBody(physics, physics->World().CreateDynamicCircle({0.0f, 0.3f}, 0.32f));
    // The camera sits ten units in front of the map, a little above the hero's feet.
    Node* target = hero->CreateChild("CameraTarget");
    // As a child of the hero the target moves along with it.
    target->SetLocalPosition({0.0f, 0.8f, -10.0f});
    *cameraTarget = target;
    return controller;
}

}  // namespace

// The result holds plain pointers. Those in `places` go stale one by one, since looting a place
// destroys its node.
LootMap BuildLootMap(Node* world, LootPhysics* physics, LootJoystick* joystick) {
    LootMap map;
    map.world = world;
    BuildGround(world);
    BuildDecorations(world, physics);
    BuildBorder(world, physics);

    Node* places = world->CreateChild("LootPlaces");
    const std::array<Vec2, 7> spots{{{-5.0f, -7.0f},
                                     {4.8f, -8.6f},
                                     {-5.6f, 0.2f},
                                     {5.0f, -2.6f},
                                     {-2.8f, 7.6f},
                                     {4.4f, 9.0f},
                                     {2.6f, 4.0f}}};
    int index = 1;
    for (Vec2 spot : spots) {
        const std::string name = "LootPlace" + std::to_string(index++);
        map.places.push_back(BuildPlace(places, name.c_str(), spot, physics));
    }

    map.startPoints = world->CreateChild("startPoints");
    // A start must lie clear of the triggers. The closest, {0.8, 3.6}, is about 1.9 from the
    // trigger centre at {2.6, 4.2}, and the hero would touch it at 0.6 + 0.32 = 0.92.
    const std::array<Vec2, 4> starts{{{0.0f, -8.2f}, {-1.0f, -3.4f}, {0.8f, 3.6f}, {-3.6f, 2.2f}}};
    for (Vec2 start : starts) map.startPoints->CreateChild("StartPoint")->SetLocalPosition({start.x, start.y, 0.0f});

    map.hero = BuildHero(world, physics, joystick, &map.cameraTarget);
    return map;
}

}  // namespace cv
