#pragma once
// A player with every saved field away from its default, and a field-by-field comparison.
#include <memory>

#include "economy/player.h"

namespace cv::test {

std::unique_ptr<Player> MakeFullPlayer();
// Adds a non-fatal failure naming the field for every saved field that differs.
void ExpectSamePlayer(const Player& expected, const Player& actual);

}  // namespace cv::test
