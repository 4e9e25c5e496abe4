#pragma once
// Builds one row view of the mine window: one cell view per column, each with its tile, icons,
// crack, road, highlight and dust burst, ready for UIMineRow::Init.
namespace cv {

class RectTransform;
class UIMineRow;

UIMineRow* BuildMineRow(RectTransform* container, int columns, float cellSize);

}  // namespace cv
