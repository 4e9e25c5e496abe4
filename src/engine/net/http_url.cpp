#include "engine/net/http_url.h"

#include "common/text.h"

#include <algorithm>
#include <cctype>

namespace cv {
namespace {

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

bool ParsePort(std::string_view text, int& port) {
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
    port = value;
    return true;
}

}  // namespace

std::optional<HttpUrl> HttpUrl::Parse(std::string_view url, std::string& error) {
    if (IsBlank(url)) {
        error = "The address is empty";
        return std::nullopt;
    }
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) {
            error = "The address contains spaces or control characters";
            return std::nullopt;
        }
    }
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0) {
        error = "The address has no scheme (expected http:// or https://)";
        return std::nullopt;
    }
    const std::string scheme = AsciiLower(url.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https") {
        error = "Unsupported scheme \"" + scheme + "\" (only http and https)";
        return std::nullopt;
    }

    HttpUrl out;
    out.Secure = scheme == "https";
    out.Port = out.Secure ? 443 : 80;

    std::string_view rest = url.substr(schemeEnd + 3);
    const auto authorityEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view target = authorityEnd == std::string_view::npos ? "" : rest.substr(authorityEnd);

    if (authority.find('@') != std::string_view::npos) {
        error = "User names in addresses are not supported";
        return std::nullopt;
    }
    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) {
            error = "The address has an unclosed IPv6 host";
            return std::nullopt;
        }
        host = authority.substr(1, close - 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                error = "The address has a malformed host";
                return std::nullopt;
            }
            port = after.substr(1);
            if (port.empty()) port = "-";  // "host:" with nothing after is malformed
        }
    } else if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        if (port.empty()) port = "-";
    }
    if (host.empty()) {
        error = "The address has no host";
        return std::nullopt;
    }
    if (!port.empty() && !ParsePort(port, out.Port)) {
        error = "The address has an invalid port";
        return std::nullopt;
    }
    out.Host = std::string(host);

    if (const auto hash = target.find('#'); hash != std::string_view::npos) target = target.substr(0, hash);
    out.Target = std::string(target);
    if (out.Target.empty() || out.Target.front() != '/') out.Target.insert(0, "/");
    return out;
}

std::optional<HttpUrl> HttpUrl::Follow(std::string_view location, std::string& error) const {
    if (location.empty() || location.front() != '/') return Parse(location, error);
    // "//host/path" would switch hosts without naming a scheme.
    if (location.substr(0, 2) == "//") {
        error = "The redirect leads to an address without a scheme";
        return std::nullopt;
    }
    const bool bracketed = Host.find(':') != std::string::npos;  // IPv6 literal
    std::string absolute = Secure ? "https://" : "http://";
    absolute += bracketed ? "[" + Host + "]" : Host;
    absolute += ":" + std::to_string(Port);
    absolute += location;
    return Parse(absolute, error);
}

std::string HttpUrl::WithoutUserInfo(std::string_view url) {
    const auto schemeEnd = url.find("://");
    const std::size_t authorityStart = schemeEnd == std::string_view::npos ? 0 : schemeEnd + 3;
    // The last "@" anywhere: a pasted password may hold "/", "?" or "#" unescaped, and cutting
    // too much from a log line is harmless where cutting too little is not.
    const auto at = url.rfind('@');
    if (at == std::string_view::npos || at < authorityStart) return std::string(url);
    std::string out(url.substr(0, authorityStart));
    out += url.substr(at + 1);
    return out;
}

}  // namespace cv
