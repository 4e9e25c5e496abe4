/*
 * Joins a dead end's fields into one report line, leaving out an empty quest.
 */
#include "pacing_log.h"

namespace cv::playthrough {

std::string DeadEnd::ToString() const {
    std::string text = "DEAD END (" + Kind + ") in " + Village + " level " + std::to_string(Level);
    if (!Quest.empty()) text += ", quest " + Quest;
    return text + ": " + Message;
}

}  // namespace cv::playthrough
