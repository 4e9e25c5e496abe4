#pragma once
// Shared helpers of the data tests: the small valid balance fixture, edited per case.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "economy/data/balance_loader.h"

namespace cv::test {

using Json = nlohmann::ordered_json;

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(CAT_VILLAGE_TEST_DIR) + "/data/fixtures/" + name, std::ios::binary);
    EXPECT_TRUE(in) << "missing fixture " << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline Json MinimalBalance() {
    return Json::parse(ReadFixture("minimal_balance.json"));
}

// The fixture after an edit, as text.
inline std::string EditedBalance(const std::function<void(Json&)>& edit) {
    Json balance = MinimalBalance();
    edit(balance);
    return balance.dump(2);
}

// Every diagnostic line, for failure messages.
inline std::string AllLines(const Diagnostics& diagnostics) {
    std::string text;
    for (const auto& line : diagnostics.Lines()) text += line + "\n";
    return text;
}

inline constexpr const char* TestFileName = "data/balance.json";

}  // namespace cv::test
