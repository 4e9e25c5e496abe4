#pragma once
// The parts of an http or https address that the HTTP client needs. Anything it cannot send
// safely (no scheme, another scheme, no host, a bad port, spaces or control characters that
// would break the request line) is refused with a readable reason.
#include <optional>
#include <string>
#include <string_view>

namespace cv {

struct HttpUrl {
    bool Secure = false;  // https
    std::string Host;     // without brackets for IPv6 literals
    int Port = 0;
    std::string Target;  // path and query, at least "/"; the fragment is dropped

    // The address, or none with `error` set.
    static std::optional<HttpUrl> Parse(std::string_view url, std::string& error);

    // Where a redirect's Location leads from this address: an absolute http or https address,
    // or an absolute path on this scheme, host and port. Relative and scheme-relative forms are
    // refused with `error` set, as is anything Parse refuses.
    std::optional<HttpUrl> Follow(std::string_view location, std::string& error) const;

    // The address as it may go into a log: without the user name and password that
    // "https://user:secret@host/" carries (everything up to the last "@"). Works on any text,
    // usable address or not.
    static std::string WithoutUserInfo(std::string_view url);
};

}  // namespace cv
