#pragma once
// The mine's cell tables as one shared, read-only instance, read from the data folder's
// mine.json the first time a mine screen asks for them.
namespace cv {

class MineResourcesInfo;

// None (and an error in the log) when the file is missing or does not load.
const MineResourcesInfo* MineTables();

}  // namespace cv
