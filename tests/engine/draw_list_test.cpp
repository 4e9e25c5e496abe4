// The frame's draw list: world sprites by depth, then canvases in sorting and tree order, in
// window pixels, with fades, clips, fills, texts, meshes and walk cycles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "engine/draw/draw_builder.h"
#include "engine/draw/icon_metrics.h"
#include "engine/draw/particle_burst.h"
#include "engine/draw/sprite_renderer.h"
#include "engine/draw/walk_cycle.h"
#include "engine/scene/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/mesh_graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "scene_test_support.h"

namespace cv::test {
namespace {

const Node* SourceOf(const DrawCommand& c) {
    return std::visit(
        [](const auto& cmd) -> const Node* {
            if constexpr (requires { cmd.Source; }) {
                return cmd.Source;
            } else {
                return nullptr;
            }
        },
        c);
}

std::string Describe(const DrawCommand& c) {
    if (std::holds_alternative<DrawPushClipCmd>(c)) return "push";
    if (std::holds_alternative<DrawPopClipCmd>(c)) return "pop";
    const Node* n = SourceOf(c);
    return n != nullptr ? n->Name() : "?";
}

std::vector<std::string> Order(const DrawList& list) {
    std::vector<std::string> out;
    for (const DrawCommand& c : list.Commands) out.push_back(Describe(c));
    return out;
}

class DrawListTest : public SceneFixture {
protected:
    void Build() { BuildDrawList(SceneManager::Main(), {540, 960}, list); }

    Camera* MakeCamera(float size = 10) {
        Camera* camera = ActiveScene().CreateNode("Camera")->AddComponent<Camera>();
        camera->SetOrthographicSize(size);  // 48 pixels per unit at size 10
        return camera;
    }
    SpriteRenderer* MakeSprite(Node* parent, const std::string& name, Vec3 at, int order = 0) {
        Node* n = parent != nullptr ? parent->CreateChild(name) : ActiveScene().CreateNode(name);
        n->SetLocalPosition(at);
        SpriteRenderer* s = n->AddComponent<SpriteRenderer>();
        s->SetSortingOrder(order);
        return s;
    }
    template <typename T>
    const T& At(std::size_t i) {
        EXPECT_LT(i, list.Commands.size());
        EXPECT_TRUE(std::holds_alternative<T>(list.Commands[i])) << "command " << i << " is " << Describe(list.Commands[i]);
        return std::get<T>(list.Commands[i]);
    }

    DrawList list;
};

TEST_F(DrawListTest, WorldSpritesDrawFarToNearThenUiByCanvasAndTreeOrder) {
    MakeCamera();
    MakeSprite(nullptr, "Middle", {0, 0, 2});
    MakeSprite(nullptr, "Near", {0, 0, 1});
    SpriteRenderer* far = MakeSprite(nullptr, "Far", {0, 0, 3});
    MakeSprite(far->node(), "FarChild", {0, 0, 0});  // world z 3, after its parent in the tree
    MakeSprite(nullptr, "Ground", {0, 0, -50}, -1);   // a lower sorting order goes first anyway
    MakeSprite(nullptr, "Overlay", {0, 0, 99}, 1);

    Node* top = MakeCanvas("Top", 10)->node();
    MakeImage(top, "Popup", {0, 0}, {10, 10});
    Node* bottom = MakeCanvas("Bottom", 0)->node();
    Node* panel = MakeImage(bottom, "Panel", {0, 0}, {10, 10})->node();
    MakeImage(panel, "PanelChild", {0, 0}, {10, 10});
    MakeImage(bottom, "Sibling", {0, 0}, {10, 10});
    Build();
    EXPECT_EQ(Order(list), (std::vector<std::string>{"Ground", "Far", "FarChild", "Middle", "Near", "Overlay", "Panel",
                                                     "PanelChild", "Sibling", "Popup"}));
    EXPECT_EQ(list.FirstUiCommand, 6u);
}

TEST_F(DrawListTest, WithoutACameraTheWorldIsNotDrawn) {
    MakeSprite(nullptr, "Tree", {0, 0, 0});
    MakeImage(MakeCanvas()->node(), "Button", {0, 0}, {10, 10});
    Build();
    EXPECT_EQ(Order(list), (std::vector<std::string>{"Button"}));
}

TEST_F(DrawListTest, UiBoxesAreInWindowPixels) {
    Node* canvas = MakeCanvas()->node();
    Image* image = MakeImage(canvas, "Box", {100, -200}, {200, 100});
    image->SetColor(Color::Rgb(0x336699));
    Image* turned = MakeImage(canvas, "Turned", {0, 0}, {200, 100});
    turned->node()->SetLocalRotation(90);
    turned->SetIcon("gem");
    turned->node()->SetLocalScale({-1, 1, 1});
    Build();
    const DrawRectCmd& box = At<DrawRectCmd>(0);
    // Centre at canvas (100, -200): window (320, 580); half size on the half-size screen.
    EXPECT_FLOAT_EQ(box.X, 270);
    EXPECT_FLOAT_EQ(box.Y, 555);
    EXPECT_FLOAT_EQ(box.W, 100);
    EXPECT_FLOAT_EQ(box.H, 50);
    EXPECT_EQ(box.Rotation, 0);
    EXPECT_EQ(box.Fill, Color::Rgb(0x336699));
    const DrawIconCmd& icon = At<DrawIconCmd>(1);
    EXPECT_EQ(icon.Icon, "gem");
    EXPECT_NEAR(icon.X, 220, 1e-3f);
    EXPECT_NEAR(icon.Y, 455, 1e-3f);
    EXPECT_NEAR(icon.Rotation, -90, 1e-3f) << "a quarter turn counter-clockwise is -90 in window terms";
    EXPECT_TRUE(icon.FlipX);
}

TEST_F(DrawListTest, CanvasGroupsFadeTheirSubtree) {
    Node* canvas = MakeCanvas()->node();
    Node* window = MakeImage(canvas, "Window", {0, 0}, {100, 100})->node();
    window->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* child = MakeImage(window, "Child", {0, 0}, {10, 10});
    child->SetColor(Color{1, 1, 1, 0.8f});
    Node* inner = MakeImage(window, "Inner", {0, 0}, {10, 10})->node();
    CanvasGroup* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.5f);
    Build();
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_NEAR(At<DrawRectCmd>(0).Fill.a, 0.5f, 1e-6f);
    EXPECT_NEAR(At<DrawRectCmd>(1).Fill.a, 0.4f, 1e-6f);
    EXPECT_NEAR(At<DrawRectCmd>(2).Fill.a, 0.25f, 1e-6f);
    innerGroup->SetIgnoreParentGroups(true);
    Build();
    EXPECT_NEAR(At<DrawRectCmd>(2).Fill.a, 0.5f, 1e-6f);
    window->GetComponent<CanvasGroup>()->SetAlpha(0);
    Build();
    EXPECT_EQ(list.Size(), 0u) << "a group faded to nothing draws nothing, ignoring children included";
}

TEST_F(DrawListTest, MasksClipTheirSubtreeAndNestedMasksIntersect) {
    Node* canvas = MakeCanvas()->node();
    Node* view = MakeRect(canvas, "View", {0, 0}, {400, 400})->node();
    view->AddComponent<RectMask2D>();
    Node* inner = MakeRect(view, "Inner", {200, 0}, {200, 200})->node();
    inner->AddComponent<RectMask2D>();
    MakeImage(inner, "Item", {0, 0}, {10, 10});
    MakeImage(canvas, "After", {0, 0}, {10, 10});
    Build();
    EXPECT_EQ(Order(list), (std::vector<std::string>{"push", "push", "Item", "pop", "pop", "After"}));
    const DrawPushClipCmd& outer = At<DrawPushClipCmd>(0);
    EXPECT_FLOAT_EQ(outer.X, 170);
    EXPECT_FLOAT_EQ(outer.Y, 380);
    EXPECT_FLOAT_EQ(outer.W, 200);
    EXPECT_FLOAT_EQ(outer.H, 200);
    const DrawPushClipCmd& nested = At<DrawPushClipCmd>(1);
    EXPECT_FLOAT_EQ(nested.X, 320);  // the inner mask sticks out on the right: cut at 370
    EXPECT_FLOAT_EQ(nested.W, 50);
    EXPECT_FLOAT_EQ(nested.H, 100);
    const DrawPopClipCmd& restore = At<DrawPopClipCmd>(3);
    EXPECT_TRUE(restore.HasClip);
    EXPECT_FLOAT_EQ(restore.X, 170);
    EXPECT_FALSE(At<DrawPopClipCmd>(4).HasClip);
}

TEST_F(DrawListTest, FilledImagesCutTheirBoxAndTexture) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Rect box;  // window pixels
        float u0, v0, u1, v1;
    };
    // A 200 x 100 bar at the canvas centre: window box 220, 455, 100 x 50.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {220, 455, 25, 50}, 0, 0, 0.25f, 1},
        {FillMethod::Horizontal, 1, 0.25f, {295, 455, 25, 50}, 0.75f, 0, 1, 1},
        {FillMethod::Vertical, 0, 0.4f, {220, 485, 100, 20}, 0, 0.6f, 1, 1},
        {FillMethod::Vertical, 1, 0.4f, {220, 455, 100, 20}, 0, 0, 1, 0.4f},
    };
    for (const Case& c : cases) {
        SceneManager::Main().ActiveScene()->Clear();
        Image* bar = MakeImage(MakeCanvas()->node(), "Bar", {0, 0}, {200, 100});
        bar->SetIcon("bar");
        bar->SetFilled(c.method, c.amount);
        bar->SetFillOrigin(c.origin);
        Build();
        const DrawIconCmd& icon = At<DrawIconCmd>(0);
        EXPECT_NEAR(icon.X, c.box.x, 1e-3f);
        EXPECT_NEAR(icon.Y, c.box.y, 1e-3f);
        EXPECT_NEAR(icon.W, c.box.w, 1e-3f);
        EXPECT_NEAR(icon.H, c.box.h, 1e-3f);
        EXPECT_NEAR(icon.U0, c.u0, 1e-5f);
        EXPECT_NEAR(icon.V0, c.v0, 1e-5f);
        EXPECT_NEAR(icon.U1, c.u1, 1e-5f);
        EXPECT_NEAR(icon.V1, c.v1, 1e-5f);
    }
}

TEST_F(DrawListTest, PreserveAspectFitsTheIconInsideItsBox) {
    IconMetrics::SetProvider([](std::string_view id) { return id == "banner" ? 2.0f : 0.5f; });
    Node* canvas = MakeCanvas()->node();
    Image* wide = MakeImage(canvas, "Wide", {0, 0}, {200, 200});
    wide->SetIcon("banner");
    wide->SetPreserveAspect(true);
    Image* tall = MakeImage(canvas, "Tall", {0, 0}, {200, 200});
    tall->SetIcon("pole");
    tall->SetPreserveAspect(true);
    Image* free = MakeImage(canvas, "Free", {0, 0}, {200, 200});
    free->SetIcon("banner");
    Build();
    IconMetrics::SetProvider(nullptr);
    const DrawIconCmd& w = At<DrawIconCmd>(0);
    EXPECT_FLOAT_EQ(w.W, 100);
    EXPECT_FLOAT_EQ(w.H, 50);
    EXPECT_FLOAT_EQ(w.Y, 455);  // centred vertically
    const DrawIconCmd& t = At<DrawIconCmd>(1);
    EXPECT_FLOAT_EQ(t.W, 50);
    EXPECT_FLOAT_EQ(t.H, 100);
    EXPECT_FLOAT_EQ(t.X, 245);
    EXPECT_FLOAT_EQ(At<DrawIconCmd>(2).H, 100) << "stretched without it";
}

float MeshArea(const DrawMeshCmd& mesh) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        const DrawVertex& a = mesh.Vertices[static_cast<std::size_t>(mesh.Indices[i])];
        const DrawVertex& b = mesh.Vertices[static_cast<std::size_t>(mesh.Indices[i + 1])];
        const DrawVertex& c = mesh.Vertices[static_cast<std::size_t>(mesh.Indices[i + 2])];
        area += std::fabs((b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y)) * 0.5f;
    }
    return area;
}

TEST_F(DrawListTest, RadialFillCoversItsShareOfTheBox) {
    const float amounts[] = {0.1f, 0.25f, 0.5f, 0.8f};
    for (float amount : amounts) {
        SceneManager::Main().ActiveScene()->Clear();
        Image* timer = MakeImage(MakeCanvas()->node(), "Timer", {0, 0}, {200, 100});
        timer->SetFilled(FillMethod::Radial360, amount);
        timer->SetFillOrigin(FillOrigin::RadialTop);
        Build();
        const DrawMeshCmd& mesh = At<DrawMeshCmd>(0);
        // Equal angles do not cover equal areas of a rectangle, but a quarter from the top
        // always takes exactly one corner region: check the halves and quarters exactly.
        if (amount == 0.25f || amount == 0.5f) {
            EXPECT_NEAR(MeshArea(mesh), 100 * 50 * amount, 1e-2f) << amount;
        } else {
            EXPECT_GT(MeshArea(mesh), 0.0f);
            EXPECT_LT(MeshArea(mesh), 100 * 50.0f);
        }
        // Every vertex lies within the box.
        for (const DrawVertex& v : mesh.Vertices) {
            EXPECT_GE(v.X, 220 - 1e-3f);
            EXPECT_LE(v.X, 320 + 1e-3f);
            EXPECT_GE(v.Y, 455 - 1e-3f);
            EXPECT_LE(v.Y, 505 + 1e-3f);
        }
    }
}

TEST_F(DrawListTest, TextsBecomeLaidOutRunsWithTheirIcons) {
    Node* canvas = MakeCanvas()->node();
    Text* label = MakeRect(canvas, "Label", {0, 0}, {400, 100})->node()->AddComponent<Text>();
    label->SetFontSize(20);
    label->SetColor(Color::White());
    label->SetOutline(true);
    label->SetText("<sprite name=\"gem\"> <b>12</b> <color=#58C867>gems</color>");
    Build();
    ASSERT_EQ(list.Size(), 3u) << "spaces take room but draw nothing";
    const DrawIconCmd& gem = At<DrawIconCmd>(0);
    EXPECT_EQ(gem.Icon, "gem");
    // The rectangle's upper-left corner is canvas (-200, 50): window (170, 455).
    EXPECT_NEAR(gem.X, 170, 1e-3f);
    EXPECT_NEAR(gem.W, 10, 1e-3f);  // an icon as high as the font, at half scale
    EXPECT_NEAR(gem.Y, 456, 1e-3f);  // centred in its 24-unit line
    const DrawTextCmd& bold = At<DrawTextCmd>(1);
    EXPECT_EQ(bold.Text, "12");
    EXPECT_TRUE(bold.Bold);
    EXPECT_FLOAT_EQ(bold.FontSize, 10.0f);
    EXPECT_NEAR(bold.X, 170 + 10 + 5, 1e-3f);  // icon 20 and space 10 canvas units
    EXPECT_NEAR(bold.Y, 455, 1e-3f);
    EXPECT_NEAR(bold.W, 11, 1e-3f);
    EXPECT_EQ(bold.TextColor, Color::White());
    EXPECT_TRUE(bold.Outline);
    const DrawTextCmd& green = At<DrawTextCmd>(2);
    EXPECT_EQ(green.Text, "gems");
    EXPECT_NEAR(green.X, 185 + 11 + 5, 1e-3f);
    EXPECT_EQ(green.TextColor, Color::Rgb(0x58C867));
}

class Triangle : public MeshGraphic {
protected:
    void PopulateMesh(MeshBuilder& mesh) override {
        ++builds;
        const int a = mesh.AddVertex({0, 0}, color);
        const int b = mesh.AddVertex({100, 0}, color);
        const int c = mesh.AddVertex({0, 100}, color.WithAlpha(0));
        mesh.AddTriangle(a, b, c);
        mesh.AddTriangle(a, b, 99);  // out of range: dropped
    }

public:
    int builds = 0;
};

TEST_F(DrawListTest, MeshGraphicsEmitTheirTrianglesAndRebuildOnlyWhenNeeded) {
    Node* canvas = MakeCanvas()->node();
    RectTransform* rt = MakeRect(canvas, "Shape", {0, 0}, {100, 100});
    rt->node()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Triangle* tri = rt->node()->AddComponent<Triangle>();
    Build();
    const DrawMeshCmd& mesh = At<DrawMeshCmd>(0);
    ASSERT_EQ(mesh.Vertices.size(), 3u);
    EXPECT_EQ(mesh.Indices, (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(mesh.Vertices[1].X, 320);
    EXPECT_FLOAT_EQ(mesh.Vertices[1].Y, 480);
    EXPECT_FLOAT_EQ(mesh.Vertices[2].Y, 430);
    EXPECT_FLOAT_EQ(mesh.Vertices[0].VertexColor.a, 0.5f);
    EXPECT_FLOAT_EQ(mesh.Vertices[2].VertexColor.a, 0.0f);
    Build();
    EXPECT_EQ(tri->builds, 1) << "unchanged: the mesh is reused";
    rt->SetSizeDelta({120, 100});
    Build();
    EXPECT_EQ(tri->builds, 2);
    tri->SetVerticesDirty();
    Build();
    EXPECT_EQ(tri->builds, 3);
}

TEST_F(DrawListTest, SpritesPlaceIconsAndShapesThroughTheCamera) {
    Camera* camera = MakeCamera(10);
    camera->node()->SetLocalPosition({1, 1, -10});
    SpriteRenderer* house = MakeSprite(nullptr, "House", {1, 1, 0});
    house->SetIcon("house");
    house->SetSize({2, 3});
    house->SetPivot({0.5f, 0});  // standing on its point
    house->SetFlipX(true);
    SpriteRenderer* pond = MakeSprite(nullptr, "Pond", {3, 1, -1});
    pond->SetShape(SpriteShape::Ellipse);
    pond->SetSize({2, 1});
    Build();
    const DrawIconCmd& icon = At<DrawIconCmd>(0);
    EXPECT_NEAR(icon.X, 270 - 48, 1e-3f);
    EXPECT_NEAR(icon.Y, 480 - 144, 1e-3f);
    EXPECT_NEAR(icon.W, 96, 1e-3f);
    EXPECT_NEAR(icon.H, 144, 1e-3f);
    EXPECT_TRUE(icon.FlipX);
    const DrawMeshCmd& ellipse = At<DrawMeshCmd>(1);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const DrawVertex& v : ellipse.Vertices) {
        minX = std::min(minX, v.X);
        maxX = std::max(maxX, v.X);
        minY = std::min(minY, v.Y);
        maxY = std::max(maxY, v.Y);
    }
    EXPECT_NEAR(minX, 270 + 96 - 48, 1e-2f);
    EXPECT_NEAR(maxX, 270 + 96 + 48, 1e-2f);
    EXPECT_NEAR(maxY - minY, 48, 0.5f);
}

TEST_F(DrawListTest, AWalkingSpriteBobsAndSquashes) {
    MakeCamera(10);
    SpriteRenderer* cat = MakeSprite(nullptr, "Cat", {0, 0, 0});
    cat->SetIcon("cat");
    cat->SetSize({1, 1});
    cat->SetPivot({0.5f, 0});
    Animator* animator = cat->node()->AddComponent<Animator>();
    Build();
    const DrawIconCmd still = At<DrawIconCmd>(0);
    EXPECT_NEAR(still.Y, 480 - 48, 1e-3f);
    animator->SetBool("walking", true);
    const float halfStep = 0.5f / WalkCycle::StepsPerSecond;
    SceneManager::Main().Update(halfStep);  // the top of a hop
    Build();
    const DrawIconCmd& hop = At<DrawIconCmd>(0);
    EXPECT_NEAR(hop.Y, still.Y - WalkCycle::BobFraction * 48, 1e-3f);
    EXPECT_NEAR(hop.H, 48, 1e-3f);
    SceneManager::Main().Update(halfStep);  // landing
    Build();
    const DrawIconCmd& land = At<DrawIconCmd>(0);
    EXPECT_NEAR(land.H, 48 * (1 - WalkCycle::SquashFraction), 1e-2f);
    EXPECT_NEAR(land.Y + land.H, still.Y + still.H, 1e-2f) << "squashed about its feet";
}

TEST_F(DrawListTest, ParticlesDrawWithTheirSpace) {
    MakeCamera(10);
    ParticleBurst* world = ActiveScene().CreateNode("Sparks")->AddComponent<ParticleBurst>();
    world->SetCount(3);
    world->SetSizes(1, 1);
    world->Play();
    Node* canvas = MakeCanvas()->node();
    ParticleBurst* ui = MakeRect(canvas, "CellFX", {0, 0}, {10, 10})->node()->AddComponent<ParticleBurst>();
    ui->SetCount(2);
    ui->SetIcon("spark");
    ui->SetSizes(40, 40);
    ui->Play();
    Build();
    ASSERT_EQ(list.Size(), 5u);
    EXPECT_EQ(list.FirstUiCommand, 3u);
    EXPECT_NEAR(At<DrawRectCmd>(0).W, 48, 1e-3f);
    const DrawIconCmd& spark = At<DrawIconCmd>(3);
    EXPECT_EQ(spark.Icon, "spark");
    EXPECT_NEAR(spark.W, 20, 1e-3f);
    EXPECT_NEAR(spark.X, 260, 1e-3f);
}

// The list keeps its commands from frame to frame and writes the next frame into them: what
// it holds must be exactly what a fresh list would hold, however the screen changed.
TEST_F(DrawListTest, AReusedListHoldsWhatAFreshListWould) {
    MakeCamera(10);
    SpriteRenderer* pond = MakeSprite(nullptr, "Pond", {0, 0, 0});
    pond->SetShape(SpriteShape::Ellipse);
    pond->SetSize({4, 2});
    SpriteRenderer* tree = MakeSprite(nullptr, "Tree", {2, 0, -1});
    tree->SetIcon("a_long_icon_name_beyond_short_strings");
    tree->SetFlipY(true);  // a field a reused icon command must not keep
    Node* canvas = MakeCanvas()->node();
    Text* title = MakeRect(canvas, "Title", {0, 300}, {800, 100})->node()->AddComponent<Text>();
    title->SetText("A title long enough to live on the heap <sprite name=\"gem\"> and more");
    Image* badge = MakeImage(canvas, "Badge", {0, 0}, {60, 60});
    badge->SetIcon("gem");
    badge->SetFilled(FillMethod::Horizontal, 0.5f);
    RectTransform* shape = MakeRect(canvas, "Shape", {100, -100}, {100, 100});
    shape->node()->AddComponent<Triangle>();
    Image* radial = MakeImage(canvas, "Timer", {-100, -100}, {80, 80});
    radial->SetIcon("clock");
    radial->SetFilled(FillMethod::Radial360, 0.3f);
    Text* caption = MakeRect(canvas, "Caption", {0, -300}, {800, 100})->node()->AddComponent<Text>();
    caption->SetText("Caption");

    auto expectSameAsFresh = [&](const char* step) {
        Build();
        DrawList fresh;
        BuildDrawList(SceneManager::Main(), {540, 960}, fresh);
        ASSERT_EQ(list.Size(), fresh.Size()) << step;
        for (std::size_t i = 0; i < fresh.Size(); ++i) {
            EXPECT_TRUE(list.Commands[i] == fresh.Commands[i])
                << step << ": command " << i << " " << Describe(fresh.Commands[i]);
        }
        EXPECT_EQ(list.FirstUiCommand, fresh.FirstUiCommand) << step;
        const DrawList copy = list;
        ASSERT_EQ(copy.Size(), fresh.Size()) << step << ": a copy holds the live commands only";
        for (std::size_t i = 0; i < fresh.Size(); ++i) EXPECT_TRUE(copy.Commands[i] == fresh.Commands[i]) << step;
    };
    expectSameAsFresh("first frame");
    expectSameAsFresh("unchanged");
    badge->node()->SetActive(false);  // every later command moves up a slot and changes kind
    title->SetText("Short");
    radial->SetFillAmount(0.8f);
    pond->SetShape(SpriteShape::RoundedRect);
    expectSameAsFresh("changed");
    badge->node()->SetActive(true);
    tree->node()->SetActive(false);
    caption->SetText("");
    expectSameAsFresh("changed back and forth");
}

}  // namespace
}  // namespace cv::test
