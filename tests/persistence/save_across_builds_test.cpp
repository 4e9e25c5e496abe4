// One save file moves between the desktop and the browser: saves/desktop_player.json was written
// by the desktop build. Every build must read it to the same player and write it back to the
// same bytes, floats (the purse, the stats) included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "common/compat/bit.h"
#include "persistence/player_codec.h"
#include "persistence/sample_player.h"

namespace cv {
namespace {

// The full sample player and a thousand floats of every size, from a seeded standard engine
// (its sequence is fixed by the C++ standard, so every build makes the same ones).
std::unique_ptr<Player> PlayerOfTheFile() {
    auto player = test::MakeFullPlayer();
    std::mt19937 random(2038);
    while (player->Stats.size() < 1000) {
        const float f = compat::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(f)) player->Stats.push_back({"s" + std::to_string(player->Stats.size()), f});
    }
    return player;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::filesystem::path SaveFile = std::filesystem::path(CAT_VILLAGE_TEST_DIR) / "persistence/saves/desktop_player.json";

TEST(SaveAcrossBuilds, TheDesktopsSaveReadsAndWritesBackByteForByte) {
    const std::string text = ReadFile(SaveFile);
    ASSERT_FALSE(text.empty()) << "missing " << SaveFile;
    const auto decoded = DecodePlayer(text);
    ASSERT_TRUE(decoded.Ok()) << decoded.Error;
    test::ExpectSamePlayer(*PlayerOfTheFile(), *decoded.Player);
    EXPECT_EQ(EncodePlayer(*decoded.Player), text);
}

TEST(SaveAcrossBuilds, ThisBuildWritesTheSamePlayerToTheSameBytes) {
    const std::string text = ReadFile(SaveFile);
    ASSERT_FALSE(text.empty()) << "missing " << SaveFile;
    const std::string written = EncodePlayer(*PlayerOfTheFile());
    ASSERT_EQ(written.size(), text.size());
    // The first difference, rather than two 100 kB strings.
    const auto [mine, theirs] = std::mismatch(written.begin(), written.end(), text.begin());
    EXPECT_TRUE(mine == written.end()) << "differs at byte " << (mine - written.begin()) << ": "
                                       << std::string(mine, written.end()).substr(0, 60) << " | "
                                       << std::string(theirs, text.end()).substr(0, 60);
}

}  // namespace
}  // namespace cv
