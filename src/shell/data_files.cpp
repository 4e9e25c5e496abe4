/*
 * Picks the data folder and turns its files into text, reporting failures as values or
 * diagnostics. FindDataDirectory settles the folder once; the readers then take it as a parameter,
 * and LoadGameData passes the balance text on to the economy's loader. The same joined path is
 * used for opening a file and for naming it in messages.
 */
#include "shell/data_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace cv {

namespace fs = std::filesystem;

std::string CompiledDataDirectory() {
#ifdef CAT_VILLAGE_SOURCE_DATA_DIR
    return CAT_VILLAGE_SOURCE_DATA_DIR;
#else
    return {};
#endif
}

namespace {

bool IsDirectory(const std::string& path) {
    std::error_code error;
    // The overload with an error code does not throw; a path that cannot be examined counts as no
    // directory.
    return !path.empty() && fs::is_directory(path, error);
}

fs::path ExecutableDirectory(const std::string& executablePath) {
    std::error_code error;
    if (!executablePath.empty()) {
        // A relative path is resolved against the working directory, so this must run before
        // anything changes that directory.
        const fs::path absolute = fs::absolute(executablePath, error);
        if (!error) return absolute.parent_path();
    }
    // Works on Linux; where the link cannot be read, the working directory stands in.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) return self.parent_path();
    return fs::current_path(error);
}

}  // namespace

DataDirectoryResult FindDataDirectory(const std::string& explicitDir, const std::string& executablePath,
                                      const std::string& compiledDir) {
    if (!explicitDir.empty()) {
        if (IsDirectory(explicitDir)) return {explicitDir, {}};
        // A folder given explicitly has no fallback: a mistyped flag must not quietly start the
        // game on other data.
        return {explicitDir, explicitDir + ": data directory not found (given with --data-dir)"};
    }
    if (IsDirectory(compiledDir)) return {compiledDir, {}};
    const std::string beside = (ExecutableDirectory(executablePath) / "data").string();
    if (IsDirectory(beside)) return {beside, {}};
    std::string looked = compiledDir.empty() ? beside : compiledDir + ", " + beside;
    return {beside, "no data directory found (looked in " + looked + "); pass one with --data-dir"};
}

TextFileResult ReadTextFile(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) return {std::nullopt, "file not found"};
    if (fs::is_directory(status)) return {std::nullopt, "is a directory, not a file"};
    // Binary mode keeps line endings and the byte count as they are on disk.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, std::string("cannot open the file: ") + std::strerror(errno)};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return {std::nullopt, "reading the file failed"};
    // An empty file gives an empty string, not an error; only a missing value means failure.
    return {text.str(), {}};
}

std::string DataFilePath(const std::string& dataDir, const std::string& fileName) {
    return (fs::path(dataDir) / fileName).generic_string();
}

std::optional<std::string> ReadDataFile(const std::string& dataDir, const std::string& fileName,
                                        Diagnostics& out) {
    const std::string path = DataFilePath(dataDir, fileName);
    TextFileResult file = ReadTextFile(path);
    if (!file.Text) out.Error(path, "", file.Error);
    return std::move(file.Text);
}

BalanceLoadResult LoadGameData(const std::string& dataDir) {
    BalanceLoadResult result;
    std::optional<std::string> text = ReadDataFile(dataDir, BalanceFileName, result.Diagnostics);
    if (!text) return result;
    // Nothing is lost by dropping result here, since its diagnostics are still empty when the text
    // was read.
    return LoadBalance(*text, DataFilePath(dataDir, BalanceFileName));
}

}  // namespace cv
