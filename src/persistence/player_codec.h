#pragma once
// The saved form of the Player: one JSON object on one line, members named and ordered as the
// records' saved fields. Decoding fills freshly constructed records (absent members keep the
// constructor's values, unknown members are ignored) and turns anything it cannot use
// (not JSON, a member of the wrong type, a number out of range) into a failure with a reason,
// never into a crash or a half-read player.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "economy/player.h"

namespace cv {

using SaveJson = nlohmann::ordered_json;

struct PlayerDecodeResult {
    std::unique_ptr<cv::Player> Player;  // none when the text could not be used
    std::string Error;                   // why, naming the member ("Locations[0].Level: ...")

    bool Ok() const { return Player != nullptr; }
};

// One line of JSON. Never fails: text that is not valid UTF-8 is written with replacement
// characters, and amounts that JSON cannot hold (infinities, NaN) are written as the nearest
// finite value (0 for NaN) so the save stays readable.
std::string EncodePlayer(const Player& player);
// The same as a JSON document (for connectors that send the save inside a larger body).
SaveJson PlayerToJson(const Player& player);

PlayerDecodeResult PlayerFromJson(const SaveJson& json);
PlayerDecodeResult DecodePlayer(std::string_view text);

}  // namespace cv
