#pragma once
// Adds the icon map (data/icons.json) to the checks that --validate-data runs.
namespace cv {

void RegisterIconMapCheck();

}  // namespace cv
