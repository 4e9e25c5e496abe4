#pragma once
// Adds the mine's cell tables (data/mine.json) to the checks that --validate-data runs.
namespace cv {

void RegisterMineResourcesCheck();

}  // namespace cv
