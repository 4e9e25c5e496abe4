#pragma once
// Adds the localisation tables (data/Localization) to the checks that --validate-data runs.
namespace cv {

void RegisterLocalisationCheck();

}  // namespace cv
