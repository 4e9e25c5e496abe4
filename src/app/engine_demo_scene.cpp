/*
 * Builds a scene in two separate halves: world sprites seen by an orthographic camera, and a
 * canvas of panels, labels and icons. The helpers Sprite, Panel, Label and Icon each create a
 * child node, give it one component and return something the caller can adjust or nest under. Two
 * small components then move parts of the picture by adding up the frame times they are given, so
 * a fixed frame time repeats the same motion.
 */
#include "app/engine_demo_scene.h"

#include <cmath>
#include <string>

#include "engine/camera/camera.h"
#include "engine/draw/sprite_renderer.h"
#include "engine/render/shape_mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/mesh_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace cv {
namespace {

// A panel with rounded corners, built through the UI's custom mesh hook.
class DemoRoundedPanel : public MeshGraphic {
public:
    void SetRadius(float value) {
        radius = value;
        // The radius is read only while the mesh is being built, so a new value shows only once
        // the mesh is built again.
        SetVerticesDirty();
    }

protected:
    // Each three indices of the shape make one triangle, and the i + 2 test drops an incomplete
    // last group. The indices are passed on unchanged, which counts on the mesh being empty on
    // entry and on the points being added in their own order.
    void PopulateMesh(MeshBuilder& mesh) override {
        ShapeMesh shape;
        AppendRoundedRect(shape, GetRectTransform()->GetRect(), radius);
        for (Vec2 p : shape.Points) mesh.AddVertex(p, color);
        for (std::size_t i = 0; i + 2 < shape.Indices.size(); i += 3) {
            mesh.AddTriangle(shape.Indices[i], shape.Indices[i + 1], shape.Indices[i + 2]);
        }
    }

private:
    float radius = 32.0f;
};

// Gentle motion so that frame sequences show the loop running.
class DemoBob : public Component {
public:
    float Amplitude = 0.3f;
    float Speed = 2.0f;

protected:
    // Sprite() has already placed the node when this component is added, so base is its resting
    // place. Update offsets from base and not from the current position, which keeps the motion
    // from drifting; a position set from elsewhere later is overwritten.
    void Start() override { base = node()->LocalPosition(); }
    void Update(float dt) override {
        elapsed += dt;
        // Only y moves. The z that Sprite() took from y stays as it was, so the depth order does
        // not change during the bob.
        node()->SetLocalPosition(base + Vec3{0.0f, Amplitude * std::sin(elapsed * Speed), 0.0f});
    }

private:
    Vec3 base;
    float elapsed = 0.0f;
};

class DemoFill : public Component {
protected:
    void Update(float dt) override {
        elapsed += dt;
        // The fill swings between 0.05 and 0.65 and starts near 0.35, so it is never quite empty
        // or full. On a node without an Image this does nothing.
        if (Image* image = GetComponent<Image>()) image->SetFillAmount(0.35f + 0.3f * std::sin(elapsed));
    }

private:
    float elapsed = 0.0f;
};

const Color Cream = Color::Rgb(0xFFF4DE);
const Color Brown = Color::Rgb(0x6B4226);
const Color Coral = Color::Rgb(0xE0533D);

// The z of position is ignored, as y is used for depth too: the sawmill at y -2.2 stands in front
// of Tree B at -0.6. The pivot at the bottom centre makes position the point where the sprite
// stands.
Node* Sprite(Node* parent, const std::string& name, const std::string& icon, Vec3 position, float size) {
    Node* node = parent->CreateChild(name);
    node->SetLocalPosition({position.x, position.y, position.y});  // higher lies behind
    auto* sprite = node->AddComponent<SpriteRenderer>();
    sprite->SetIcon(icon);
    sprite->SetSize({size, size});
    sprite->SetPivot({0.5f, 0.0f});
    return node;
}

// The anchor is a fraction of the parent's rectangle, with y 1 at the top and 0 at the bottom;
// position is the offset from that point.
DemoRoundedPanel* Panel(Node* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, Color color,
                        float radius) {
    Node* node = parent->CreateChild(name);
    auto* panel = node->AddComponent<DemoRoundedPanel>();
    panel->SetColor(color);
    panel->SetRadius(radius);
    node->GetRectTransform()->SetFixed(anchor, position, size);
    return panel;
}

// Placed from the parent's centre. It is no raycast target, so text does not take the pointer from
// the panel below it.
Text* Label(Node* parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size, float fontSize,
            Color color, TextAnchor alignment = TextAnchor::MiddleCenter) {
    Node* node = parent->CreateChild(name);
    auto* label = node->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetRaycastTarget(false);
    node->GetRectTransform()->SetFixed({0.5f, 0.5f}, position, size);
    return label;
}

Image* Icon(Node* parent, const std::string& name, const std::string& icon, Vec2 position, float size) {
    Node* node = parent->CreateChild(name);
    auto* image = node->AddComponent<Image>();
    image->SetIcon(icon);
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    node->GetRectTransform()->SetFixed({0.5f, 0.5f}, position, {size, size});
    return image;
}

void BuildWorld(Scene& scene) {
    Node* cameraNode = scene.CreateNode("Main Camera");
    cameraNode->SetLocalPosition({0.0f, 2.0f, -10.0f});
    auto* camera = cameraNode->AddComponent<Camera>();
    camera->SetOrthographicSize(8.0f);
    camera->SetBackgroundColor(Color::Rgb(0x9BD3F0));

    Node* world = scene.CreateNode("World");
    Node* ground = world->CreateChild("Ground");
    // Sprites have z equal to y, here from -5.2 (cat) to 5.5 (cloud), so 100 keeps the ground
    // behind them all.
    ground->SetLocalPosition({0.0f, -4.0f, 100.0f});
    auto* grass = ground->AddComponent<SpriteRenderer>();
    grass->SetShape(SpriteShape::RoundedRect);
    grass->SetCornerRadius(1.2f);
    grass->SetColor(Color::Rgb(0x8CC152));
    grass->SetSize({12.0f, 9.0f});

    Sprite(world, "House", "house", {-2.2f, -1.5f, 0.0f}, 3.0f);
    Sprite(world, "Sawmill", "sawmill", {2.3f, -2.2f, 0.0f}, 2.0f);
    Sprite(world, "Tree A", "tree", {-4.0f, -3.0f, 0.0f}, 2.4f);
    Sprite(world, "Tree B", "tree", {4.2f, -0.6f, 0.0f}, 2.0f);
    Sprite(world, "Well", "well", {0.2f, -4.5f, 0.0f}, 1.6f);
    Node* cat = Sprite(world, "Cat", "cat", {-1.4f, -5.2f, 0.0f}, 1.5f);
    // With the default speed of 2 the cat moves between y -5.45 and -4.95, once in about 3.1
    // seconds.
    cat->AddComponent<DemoBob>()->Amplitude = 0.25f;
    Node* cloud = Sprite(world, "Cloud", "cloud", {-3.0f, 5.5f, 0.0f}, 2.4f);
    cloud->AddComponent<DemoBob>()->Speed = 0.8f;
}

void BuildUi(Scene& scene) {
    Node* canvasNode = scene.CreateNode("Canvas");
    canvasNode->AddComponent<Canvas>();

    // The resource bar along the top.
    DemoRoundedPanel* bar = Panel(canvasNode, "ResourceBar", {0.5f, 1.0f}, {0.0f, -90.0f}, {1000.0f, 120.0f},
                                  Cream.WithAlpha(0.95f), 48.0f);
    const char* resources[][2] = {{"wood", "1.2K"}, {"stone", "640"}, {"gem", "25"}, {"coin", "3.4M"}};
    for (int i = 0; i < 4; ++i) {
        // Four columns of 250 fill the 1000 wide bar, centred at -375, -125, 125 and 375, with the
        // icon 60 left of each centre and the amount 60 right.
        const float x = -375.0f + 250.0f * i;
        Icon(bar->node(), std::string("Icon_") + resources[i][0], resources[i][0], {x - 60.0f, 0.0f}, 80.0f);
        Label(bar->node(), std::string("Amount_") + resources[i][0], resources[i][1], {x + 60.0f, 0.0f},
              {140.0f, 80.0f}, 44.0f, Brown, TextAnchor::MiddleLeft)
            ->SetBold(true);
    }

    // A window with titles in two languages, rich text and a progress bar.
    DemoRoundedPanel* window =
        Panel(canvasNode, "Window", {0.5f, 0.5f}, {0.0f, 260.0f}, {900.0f, 560.0f}, Cream, 56.0f);
    // The window's top edge is 280 above its centre, so the header lies at 280 - 70 = 210, the
    // height given to Title. A new window height moves the header but not the title.
    Panel(window->node(), "Header", {0.5f, 1.0f}, {0.0f, -70.0f}, {820.0f, 110.0f}, Coral, 40.0f);
    Text* title = Label(window->node(), "Title", "Cat Village", {0.0f, 210.0f}, {800.0f, 90.0f}, 64.0f,
                        Color::White());
    title->SetBold(true);
    title->SetOutline(true);
    Label(window->node(), "TitleRu", "Кошачья деревня", {0.0f, 100.0f}, {800.0f, 80.0f}, 54.0f, Brown);
    Label(window->node(), "Rich",
          "<b>Sawmill</b> makes <color=#E0533D>+12</color> <sprite name=\"wood\"> per minute",
          {0.0f, 10.0f}, {820.0f, 70.0f}, 42.0f, Brown);
    Label(window->node(), "Mixed", "Ёж 🐱 ⭐ №5 — «ok»", {0.0f, -70.0f}, {820.0f, 70.0f}, 42.0f, Brown);

    DemoRoundedPanel* track = Panel(window->node(), "ProgressTrack", {0.5f, 0.5f}, {0.0f, -170.0f},
                                    {760.0f, 60.0f}, Brown.WithAlpha(0.25f), 30.0f);
    Node* fillNode = track->node()->CreateChild("Fill");
    auto* fill = fillNode->AddComponent<Image>();
    fill->SetColor(Color::Rgb(0x4CAF50));
    fill->SetFilled(FillMethod::Horizontal, 0.6f);
    // Leaves an even rim of 6: 748 by 48 inside the 760 by 60 track.
    fillNode->GetRectTransform()->Stretch(6.0f, 6.0f, 6.0f, 6.0f);
    fillNode->AddComponent<DemoFill>();
    // The unknown name is deliberate, to show how a missing icon is drawn.
    Icon(window->node(), "Missing", "no_such_icon", {360.0f, -170.0f}, 70.0f);

    // A row of round buttons at the bottom.
    const char* buttons[] = {"map", "quest", "mine", "loot", "boost"};
    for (int i = 0; i < 5; ++i) {
        // A radius of 85 is half the side of 170, which turns the panel into a circle.
        DemoRoundedPanel* button = Panel(canvasNode, std::string("Button_") + buttons[i], {0.5f, 0.0f},
                                         {-400.0f + 200.0f * i, 120.0f}, {170.0f, 170.0f}, Cream, 85.0f);
        Icon(button->node(), "Icon", buttons[i], {0.0f, 0.0f}, 110.0f);
    }
}

}  // namespace

void BuildEngineDemoScene(Scene& scene) {
    BuildWorld(scene);
    BuildUi(scene);
}

// Called after the game's scenes are registered, because "Initial" must keep build index 0.
void RegisterEngineDemoScene() {
    SceneManager& scenes = SceneManager::Main();
    if (!scenes.IsRegistered(EngineDemoSceneName)) scenes.Register(EngineDemoSceneName, BuildEngineDemoScene);
}

}  // namespace cv
