/*
 * Assembles the node tree of one mine row and wires it to its views. BuildMineRow makes the row
 * node and calls MakeCell per column; each cell gets its layers from back to front and then a
 * UIMineCell that receives pointers to the layers it controls. The row view takes the finished
 * cells last. Sizes derive mostly from the cell size, while margins, corner radii and stroke
 * thickness are fixed.
 */
#include "mine/mine_row_builder.h"

#include <vector>

#include "engine/draw/particle_burst.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "mine/mine_look.h"
#include "mine/ui_mine_cell.h"
#include "mine/ui_mine_row.h"
#include "shell/shell_ui.h"

namespace cv {
namespace {

// Stretches the shape over its parent with the same margin on all four sides, so it needs no size
// of its own.
ShapeGraphic* Inset(Node* parent, const char* name, Color colour, float inset, float radius) {
    ShapeGraphic* shape = ui::MakeShape(parent, name, ShapeKind::Box, colour, radius);
    shape->GetRectTransform()->Stretch(inset, inset, inset, inset);
    return shape;
}

// Three dark strokes from the middle: reads as a split in the rock at any tile colour.
Node* MakeCrack(Node* cell, float size) {
    RectTransform* crack = ui::MakeRect(cell, "Crack");
    // Offsets and lengths are fractions of the cell. At size 160 the first stroke is centred at
    // (-12.8, 16) from the middle and is 67.2 long.
    const struct {
        Vec2 at;
        float length;
        float degrees;
    } strokes[] = {{{-0.08f, 0.10f}, 0.42f, 62.0f}, {{0.10f, -0.06f}, 0.36f, -35.0f}, {{-0.04f, -0.16f}, 0.26f, 110.0f}};
    int n = 0;
    for (const auto& s : strokes) {
        ShapeGraphic* line = ui::MakeShape(crack->node(), "Stroke" + std::to_string(n++), ShapeKind::Box,
                                           mine_look::Crack, 4.0f);
        ui::Place(line->GetRectTransform(), {0.5f, 0.5f}, s.at * size, {s.length * size, 9.0f});
        line->node()->SetLocalRotation(s.degrees);
        // Strokes lie over the tile, so they must let taps and drops through to the cell's back.
        line->SetRaycastTarget(false);
    }
    return crack->node();
}

UIMineCell* MakeCell(Node* row, int column, float size) {
    // Anchored to the row's top left corner with y pointing up, hence the negative y. At size 160
    // column 2 has its centre at (400, -80).
    RectTransform* rt = ui::MakeFixed(row, "cell", {0.0f, 1.0f}, {size * (static_cast<float>(column) + 0.5f), -size * 0.5f},
                                      {size, size});
    Node* cell = rt->node();
    // The back catches taps and drops on every cell, open or closed.
    Inset(cell, "Back", mine_look::Pocket, 3.0f, 20.0f);
    ShapeGraphic* road = Inset(cell, "Road", mine_look::Tunnel, 0.0f, 10.0f);
    ShapeGraphic* tile = Inset(cell, "Material", mine_look::TileColour(CellMaterialType::Ground), 6.0f, 26.0f);
    // The icon hangs under the tile, whereas crack and bonus hang under the cell itself, so they
    // do not depend on the tile node.
    Image* material = ui::MakeIcon(tile->node(), "Icon", "");
    ui::Place(material->GetRectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {size * 0.5f, size * 0.5f});
    // The material's icon is the tile's grain, not its subject: the bonus on top must read first.
    material->node()->AddComponent<CanvasGroup>()->SetAlpha(0.45f);
    Node* crack = MakeCrack(cell, size);
    Image* bonus = ui::MakeIcon(cell, "Bonus", "");
    ui::Place(bonus->GetRectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {size * 0.56f, size * 0.56f});
    ShapeGraphic* highlight = Inset(cell, "Highlighter", mine_look::Highlight, 4.0f, 24.0f);
    // The highlight covers nearly the whole cell and would otherwise take the drops meant for the
    // back.
    highlight->SetRaycastTarget(false);

    RectTransform* fxNode = ui::MakeFixed(cell, "OpenFX", {0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f});
    auto* fx = fxNode->node()->AddComponent<ParticleBurst>();
    fx->SetCount(14);
    fx->SetLifetime(0.6f);
    fx->SetSpeed(180.0f, 420.0f);
    fx->SetDirection(90.0f, 360.0f);
    fx->SetGravity({0.0f, -900.0f});
    fx->SetColors(Color::Rgb(0xD9B38C), Color{0.55f, 0.40f, 0.28f, 0.0f});
    fx->SetSizes(26.0f, 8.0f);

    // The view is added once its layers exist, because SetParts hands them over in one go.
    auto* view = cell->AddComponent<UIMineCell>();
    UIMineCell::Parts parts;
    parts.materialImage = material;
    parts.materialTile = tile;
    parts.bonusImage = bonus;
    parts.crackImage = crack;
    parts.roadImage = road->node();
    parts.openFX = fx;
    parts.highlighter = highlight->node();
    view->SetParts(parts);
    return view;
}

}  // namespace

UIMineRow* BuildMineRow(RectTransform* container, int columns, float cellSize) {
    RectTransform* rt = ui::MakeFixed(container->node(), "row", {0.0f, 1.0f}, {0.0f, 0.0f},
                                      {cellSize * static_cast<float>(columns), cellSize}, {0.0f, 1.0f});
    std::vector<UIMineCell*> cells;
    // Cells are added from left to right, so a cell's index in the list is its column.
    for (int column = 0; column < columns; ++column) cells.push_back(MakeCell(rt->node(), column, cellSize));
    auto* row = rt->node()->AddComponent<UIMineRow>();
    row->SetCells(std::move(cells));
    return row;
}

}  // namespace cv
