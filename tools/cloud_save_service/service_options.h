#pragma once
// The command line of the reference cloud-save service and where its salt comes from.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cv::cloud_service {

struct ServiceOptions {
    static constexpr int DefaultPort = 8787;
    static constexpr const char* SaltVariable = "CAT_VILLAGE_CLOUD_SALT";

    int Port = DefaultPort;
    std::filesystem::path Database = "cloud_saves.sqlite3";
    std::optional<std::filesystem::path> SaltFile;
    bool Help = false;
};

std::string UsageText();

// The flags after the program name; none with `error` set for an unknown flag or a bad value.
std::optional<ServiceOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);

// The salt from --salt-file (its first line), else from the environment; none with `error` set
// when there is none or it is not 16 characters. The error never contains the salt.
std::optional<std::string> ReadSalt(const ServiceOptions& options, std::string& error);

}  // namespace cv::cloud_service
