#pragma once
// The mine screen's palette: warm earth for the field, one tile colour per material.
#include "economy/mine_records.h"
#include "engine/math.h"

namespace cv::mine_look {

constexpr float CellSize = 160.0f;  // reference canvas units, a comfortable touch target
constexpr Color Rock = Color::Rgb(0x3A2A22);      // the field's back wall
constexpr Color Tunnel = Color::Rgb(0xA27B58);    // a dug road
constexpr Color Pocket = Color::Rgb(0x4B372B);    // an open cell the road has not reached
constexpr Color Highlight{1.0f, 0.92f, 0.35f, 0.55f};
constexpr Color Crack{0.16f, 0.10f, 0.07f, 0.85f};

inline Color TileColour(CellMaterialType type) {
    switch (type) {
        case CellMaterialType::Ground: return Color::Rgb(0xB9824F);
        case CellMaterialType::Stone: return Color::Rgb(0x9C9A96);
        case CellMaterialType::UnbreakableStone: return Color::Rgb(0x55525A);
        default: return Pocket;
    }
}

}  // namespace cv::mine_look
