/*
 * Turns the command line into a ServiceOptions and then finds the salt those options point to.
 * ParseOptions comes first, because ReadSalt needs its result to choose between the file and the
 * environment. Both report failure by returning nothing and filling `error`.
 */
#include "service_options.h"

#include <cstdlib>
#include <fstream>

#include "persistence/cloud/cloud_settings.h"

namespace cv::cloud_service {

std::string UsageText() {
    return "usage: cloud_save_service [--port N] [--db FILE] [--salt-file FILE]\n"
           "\n"
           "A cloud-save service for trying the game's cloud connector on this computer. It listens\n"
           "on 127.0.0.1 only and answers PUT /auth, /save/load and /save/save.\n"
           "\n"
           "  --port N          port to listen on (default 8787)\n"
           "  --db FILE         SQLite file of users and slots (default cloud_saves.sqlite3)\n"
           "  --salt-file FILE  file whose first line is the 16-character salt; without it the\n"
           "                    salt is read from CAT_VILLAGE_CLOUD_SALT\n"
           "  --help            this text\n";
}

// Flags are read left to right and a repeated one overrides the earlier value. --help does not end
// the parsing, so a bad flag after it is still an error.
std::optional<ServiceOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    ServiceOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            options.Help = true;
            continue;
        }
        if (flag != "--port" && flag != "--db" && flag != "--salt-file") {
            error = "unknown flag \"" + flag + "\"";
            return std::nullopt;
        }
        // An empty argument counts as a missing value. The check also guarantees that the port
        // text below has at least one character.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (flag == "--port") {
            char* end = nullptr;
            const long port = std::strtol(value.c_str(), &end, 10);
            // strtol stops at the first character it cannot use: "80x" leaves `end` on the x and
            // "abc" on the a, so both are refused. A number too large for long comes back as
            // LONG_MAX and fails the range check.
            if (*end != '\0' || port < 1 || port > 65535) {
                error = "bad value for --port: \"" + value + "\"";
                return std::nullopt;
            }
            options.Port = static_cast<int>(port);
        } else if (flag == "--db") {
            options.Database = value;
        } else {
            options.SaltFile = value;
        }
    }
    return options;
}

std::optional<std::string> ReadSalt(const ServiceOptions& options, std::string& error) {
    std::string salt;
    std::string source;
    if (options.SaltFile) {
        source = options.SaltFile->string();
        std::ifstream in(*options.SaltFile, std::ios::binary);
        if (!in) {
            error = "cannot read the salt file " + source;
            return std::nullopt;
        }
        std::getline(in, salt);
        // getline drops the newline but keeps the carriage return of a CRLF file, which would make
        // the salt one character too long.
        if (!salt.empty() && salt.back() == '\r') salt.pop_back();
    } else {
        source = ServiceOptions::SaltVariable;
        // getenv returns null for an unset variable, and a string must not be built from null.
        // Unset and empty then share the error below.
        if (const char* value = std::getenv(ServiceOptions::SaltVariable)) salt = value;
        if (salt.empty()) {
            error = std::string("no salt: give --salt-file or set ") + ServiceOptions::SaltVariable;
            return std::nullopt;
        }
    }
    // An empty first line in the salt file is caught here, as is a salt of the wrong length from
    // either source.
    if (!CloudSettings::IsValidSalt(salt)) {
        error = "the salt in " + source + " must be exactly " + std::to_string(CloudSettings::SaltLength) +
                " characters";
        return std::nullopt;
    }
    return salt;
}

}  // namespace cv::cloud_service
