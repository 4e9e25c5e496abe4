#pragma once
// A scratch folder for one test, unique to the test and the process, so test cases run in
// parallel (ctest -j) never share files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace cv::testing_support {

inline std::filesystem::path TestFolder(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    return std::filesystem::temp_directory_path() / (prefix + name + "_" + std::to_string(::getpid()));
}

}  // namespace cv::testing_support
