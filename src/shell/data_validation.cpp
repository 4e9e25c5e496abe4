/*
 * Keeps a process-wide list of named checks and runs them in order over one data folder. Every
 * check writes into the same Diagnostics, which is printed once all have run and decides the exit
 * code. Registration must be finished before a run starts: the run iterates the list itself, so a
 * check that adds or removes checks would invalidate the loop.
 */
#include "shell/data_validation.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>

#include "shell/data_files.h"

namespace cv {

namespace {

struct NamedCheck {
    std::string Name;
    DataCheck Check;
};

void CheckBalanceFile(const std::string& dataDir, Diagnostics& out) {
    // Only the diagnostics are kept; the loaded balance is thrown away.
    out.Append(LoadGameData(dataDir).Diagnostics);
}

// Built on first use so that the balance check is there whatever the order of static
// initialisation.
std::vector<NamedCheck>& Checks() {
    static std::vector<NamedCheck> checks = {{"balance", CheckBalanceFile}};
    return checks;
}

std::string Plural(std::size_t count, const char* word) {
    // Gives "0 errors", "1 error", "2 errors".
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

void RegisterDataCheck(const std::string& name, DataCheck check) {
    auto& checks = Checks();
    for (auto& entry : checks) {
        if (entry.Name == name) {
            // A replaced check keeps its place in the running order.
            entry.Check = std::move(check);
            return;
        }
    }
    checks.push_back({name, std::move(check)});
}

void UnregisterDataCheck(const std::string& name) {
    // An unknown name changes nothing, and "balance" can be removed like the others.
    auto& checks = Checks();
    checks.erase(
        std::remove_if(checks.begin(), checks.end(), [&](const NamedCheck& c) { return c.Name == name; }),
        checks.end());
}

std::vector<std::string> RegisteredDataChecks() {
    std::vector<std::string> names;
    for (const auto& entry : Checks()) names.push_back(entry.Name);
    return names;
}

int RunDataValidation(const std::string& dataDir, std::ostream& out) {
    std::error_code error;
    if (!std::filesystem::is_directory(dataDir, error)) {
        out << dataDir << ": data directory not found\n";
        return 1;
    }
    Diagnostics problems;
    std::string names;
    for (const auto& entry : Checks()) {
        // Named before it runs, so a check that throws is still listed in the closing line.
        names += (names.empty() ? "" : ", ") + entry.Name;
        try {
            // Problems reported before a throw stay in the list. An empty function throws
            // std::bad_function_call, which the first handler turns into an error.
            entry.Check(dataDir, problems);
        } catch (const std::exception& e) {
            // A check that breaks must not pass for a clean one.
            problems.Error(dataDir, "", "the " + entry.Name + " check failed: " + e.what());
        } catch (...) {
            problems.Error(dataDir, "", "the " + entry.Name + " check failed");
        }
    }
    for (const auto& line : problems.Lines()) out << line << '\n';
    out << dataDir << ": " << Plural(problems.ErrorCount(), "error") << ", "
        << Plural(problems.WarningCount(), "warning") << " (checked: " << names << ")\n";
    // Warnings alone still return 0.
    return problems.HasErrors() ? 1 : 0;
}

}  // namespace cv
