#pragma once
// Adds the cross-check of the balance against the icon map and the general text table to the
// checks that --validate-data runs.
namespace cv {

void RegisterContentCheck();

}  // namespace cv
