/*
 * Both classes bind a change outside the test to an object's lifetime: the constructor makes it
 * and the destructor undoes it. Neither can be copied, since a copy would undo the same change a
 * second time. The byte helpers work in binary mode, so what a test writes is what it reads back.
 */
#pragma once
// A fresh folder under the system temp folder for one test, removed afterwards, and a guard
// that sets an environment variable for the test's length.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace cv::test {

class TestFolder {
  public:
    TestFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cv-persistence-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path = made;
    }
    ~TestFolder() {
        std::error_code ec;
        // Gives the owner back any rights a test took away, since remove_all must list and change
        // the folder; the error codes keep the destructor from throwing.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }

  private:
    std::filesystem::path path;
};

class EnvGuard {
  public:
    // Sets the variable, or unsets it for none.
    EnvGuard(std::string name, const std::optional<std::string>& value) : name(std::move(name)) {
        // Copied before setenv, which may invalidate getenv's pointer. The member is named through
        // this because the parameter has been moved from.
        if (const char* old = std::getenv(this->name.c_str())) previous = old;
        if (value)
            setenv(this->name.c_str(), value->c_str(), 1);
        else
            unsetenv(this->name.c_str());
    }
    ~EnvGuard() {
        // An empty optional means the variable was not set, which differs from set to an empty
        // text.
        if (previous)
            setenv(name.c_str(), previous->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

  private:
    std::string name;
    std::optional<std::string> previous;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace cv::test
