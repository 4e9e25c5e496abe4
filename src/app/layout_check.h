#pragma once
// Adds the village layouts (data/Locations/<id>.json) to the checks that --validate-data runs.
namespace cv {

void RegisterLocationLayoutCheck();

}  // namespace cv
