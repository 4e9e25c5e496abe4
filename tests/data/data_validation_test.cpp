// The --validate-data run over a data folder: its lines, its closing count and its exit code.
#include "shell/data_validation.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

#include "balance_test_support.h"
#include "shell/data_files.h"

namespace cv::test {
namespace {

namespace fs = std::filesystem;

// Runs the whole validation over a temporary data folder and checks what a caller sees: the
// printed lines in order, the closing count and the exit code. A test fills the folder through
// Write or with a copy of the shipped balance, may register a further check named "extra", then
// calls Run. Errors turn the exit code to 1, while warnings are printed and counted but leave it
// at 0. Registered checks outlive a single test, so TearDown has to remove the extra one again.
class DataValidationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("cv_data_validation_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Must happen even after a failed test: one check captures local variables by reference,
        // and a later run would call it after they are gone. Tests that registered nothing pass
        // through here as well.
        UnregisterDataCheck("extra");
        fs::remove_all(dir);
    }

    // The stream closes on return, so the file is complete before Run reads it.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream out(dir / name, std::ios::binary);
        out << text;
    }

    // Output lines of one run, and its exit code.
    std::vector<std::string> Run(int& code) {
        std::ostringstream out;
        code = RunDataValidation(dir.string(), out);
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        // getline drops the line ends, so these lines cannot show whether the output closed with a
        // newline.
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Builds the path with the function the program uses, so the expected prefixes match its
    // separators.
    std::string File(const std::string& name) const { return DataFilePath(dir.string(), name); }

    fs::path dir;
};

TEST_F(DataValidationTest, ShippedDataPasses) {
    fs::copy_file(fs::path(CAT_VILLAGE_SOURCE_DATA_DIR) / "balance.json", dir / "balance.json");
    // Starts at a value that no test expects, so a code that was never set cannot pass for
    // success.
    int code = -1;
    const auto lines = Run(code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{dir.string() + ": 0 errors, 0 warnings (checked: balance)"}));
}

TEST_F(DataValidationTest, BrokenBalanceFailsWithOneLinePerProblem) {
    Write("balance.json", EditedBalance([](Json& b) {
              // The braces make a one-element array, while the rank still has two variables.
              b["Buildings"]["sawmill_1_1"]["Ranks"][1]["Values"] = {3};
              b["Buildings"]["sawmill_1_1"]["Colour"] = "red";
          }));
    int code = -1;
    const auto lines = Run(code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  File("balance.json") + ": Buildings.sawmill_1_1.Ranks[1].Values: 1 value for 2 variables",
                  "warning: " + File("balance.json") +
                      ": Buildings.sawmill_1_1.Colour: unknown key, ignored (known keys: LogicId, "
                      "WorkerRequired, Variables, Ranks, Upgrades)",
                  dir.string() + ": 1 error, 1 warning (checked: balance)",
              }));
}

TEST_F(DataValidationTest, WarningsAloneDoNotFail) {
    Write("balance.json", EditedBalance([](Json& b) { b["Notes"] = "draft"; }));
    int code = -1;
    const auto lines = Run(code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(lines.size(), 2u);
    // rfind with position 0 matches at the start only, which makes this a prefix test; the list of
    // known keys after it is left open.
    EXPECT_EQ(lines[0].rfind("warning: " + File("balance.json") + ": Notes: unknown key", 0), 0u) << lines[0];
}

TEST_F(DataValidationTest, MissingBalanceIsAnError) {
    int code = -1;
    const auto lines = Run(code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{File("balance.json") + ": file not found",
                                               dir.string() + ": 1 error, 0 warnings (checked: balance)"}));
}

TEST_F(DataValidationTest, MissingDirectoryIsAnError) {
    std::ostringstream out;
    const std::string missing = (dir / "nowhere").string();
    EXPECT_EQ(RunDataValidation(missing, out), 1);
    // Compares the raw text: the run stops at the missing folder and prints no closing count.
    EXPECT_EQ(out.str(), missing + ": data directory not found\n");
}

TEST_F(DataValidationTest, RegisteredChecksRunAfterTheBalanceAndCount) {
    fs::copy_file(fs::path(CAT_VILLAGE_SOURCE_DATA_DIR) / "balance.json", dir / "balance.json");
    std::string seenDir;
    RegisterDataCheck("extra", [&](const std::string& dataDir, Diagnostics& out) {
        seenDir = dataDir;
        // No icons.json exists in the folder; the check's own report is what adds the error and
        // sets the exit code.
        out.Error(DataFilePath(dataDir, "icons.json"), "icons.wood", "undefined icon");
    });
    EXPECT_EQ(RegisteredDataChecks(), (std::vector<std::string>{"balance", "extra"}));
    int code = -1;
    const auto lines = Run(code);
    EXPECT_EQ(seenDir, dir.string());
    EXPECT_EQ(code, 1);
    EXPECT_EQ(lines,
              (std::vector<std::string>{File("icons.json") + ": icons.wood: undefined icon",
                                        dir.string() + ": 1 error, 0 warnings (checked: balance, extra)"}));
}

TEST_F(DataValidationTest, CheckThatThrowsCountsAsAnError) {
    fs::copy_file(fs::path(CAT_VILLAGE_SOURCE_DATA_DIR) / "balance.json", dir / "balance.json");
    // The exception must not escape the run: it becomes an error line with the check's name and
    // the exception's text.
    RegisterDataCheck("extra",
                      [](const std::string&, Diagnostics&) { throw std::runtime_error("table unreadable"); });
    int code = -1;
    const auto lines = Run(code);
    EXPECT_EQ(code, 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], dir.string() + ": the extra check failed: table unreadable");
}

TEST_F(DataValidationTest, RegisteringAgainReplacesTheCheck) {
    // This first version would report an error, so the clean count below shows that it no longer
    // runs.
    RegisterDataCheck("extra", [](const std::string&, Diagnostics& out) { out.Error("a", "", "first"); });
    RegisterDataCheck("extra", [](const std::string&, Diagnostics&) {});
    Write("balance.json", ReadFixture("minimal_balance.json"));
    int code = -1;
    const auto lines = Run(code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(lines,
              (std::vector<std::string>{dir.string() + ": 0 errors, 0 warnings (checked: balance, extra)"}));
}

}  // namespace
}  // namespace cv::test
