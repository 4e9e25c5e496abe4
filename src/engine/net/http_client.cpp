// The HTTP client's own part, the same on every platform: the checks a request passes before
// anything is sent, the testing settings and the texts of its results. The bytes move in
// http_transport_httplib.cpp (desktop) or http_transport_fetch.cpp (web).
#include "engine/net/http_client.h"

#include "common/text.h"

#include <algorithm>
#include <mutex>

#include "engine/net/http_transport.h"

namespace cv {
namespace {

// Set by tests only; read when a request starts, so a running request keeps what it began with.
struct TestOverrides {
    std::mutex mutex;
    std::size_t answerLimit = HttpRequest::MaxAnswerBytes;
    std::string trustedCertificates;
    int timeoutLimitSeconds = 0;  // 0: none
};

TestOverrides& Overrides() {
    static TestOverrides overrides;
    return overrides;
}

// A token as HTTP defines it: what a header name may hold. Anything else could end the name
// early or, in a browser, is refused outright.
bool IsTokenChar(unsigned char c) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// A header that would end the header line early could smuggle in other headers or a request.
bool SafeHeader(const std::string& name, const std::string& value) {
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsTokenChar)) return false;
    return value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

std::shared_ptr<HttpRequest::State> Launch(std::string method, const std::string& url, std::string body,
                                           HttpRequest::Headers headers, int timeoutSeconds) {
    HttpJob job;
    job.method = std::move(method);
    job.body = std::move(body);
    job.timeoutSeconds = timeoutSeconds > 0 ? timeoutSeconds : DefaultHttpTimeoutSeconds;
    {
        auto& overrides = Overrides();
        std::lock_guard lock(overrides.mutex);
        job.answerLimit = overrides.answerLimit;
        job.trustedCertificates = overrides.trustedCertificates;
        if (overrides.timeoutLimitSeconds > 0)
            job.timeoutSeconds = std::min(job.timeoutSeconds, overrides.timeoutLimitSeconds);
    }
    job.deadline = HttpClock::now() + std::chrono::seconds(job.timeoutSeconds);

    std::string error;
    auto parsed = HttpUrl::Parse(url, error);
    if (!parsed) return FinishedHttpTransfer(HttpNetworkFailure(error));
    job.url = std::move(*parsed);

    std::string contentType;
    for (auto& [name, value] : headers) {
        if (!SafeHeader(name, value)) {
            return FinishedHttpTransfer(HttpNetworkFailure(
                "Refused a request header with a malformed name or a line break in its value"));
        }
        if (AsciiEqualsIgnoreCase(name, "content-type")) {
            contentType = std::move(value);  // given in any spelling, sent once
        } else {
            job.headers.emplace_back(std::move(name), std::move(value));
        }
    }
    if (!contentType.empty()) job.headers.emplace_back("Content-Type", std::move(contentType));
    return StartHttpTransfer(std::move(job));
}

}  // namespace

HttpResult HttpNetworkFailure(std::string error) {
    HttpResult out;
    out.networkError = true;
    out.error = std::move(error);
    return out;
}

std::string HttpDeadlineText(int seconds) {
    return "No complete answer within " + std::to_string(seconds) + " s";
}

std::string HttpAnswerTooLargeText(std::size_t limit) {
    constexpr std::size_t MiB = std::size_t{1} << 20;
    const std::string size =
        limit % MiB == 0 ? std::to_string(limit / MiB) + " MiB" : std::to_string(limit) + " bytes";
    return "The answer is larger than " + size;
}

std::string HttpStatusError(int status, std::string_view reason) {
    std::string out = "HTTP " + std::to_string(status);
    if (!reason.empty()) {
        out += ' ';
        out += reason;
    }
    return out;
}

const HttpResult& EmptyHttpResult() {
    static const HttpResult empty;
    return empty;
}

HttpRequest::HttpRequest(std::string method, std::string url)
    : method(std::move(method)), url(std::move(url)) {}

HttpRequest::~HttpRequest() {
    // Nobody will read the answer: cut the connection instead of letting it run to its deadline.
    if (state) ReleaseHttpTransfer(*state);
}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url, int timeoutSeconds) {
    std::shared_ptr<HttpRequest> request(new HttpRequest("GET", std::move(url)));
    request->state = Launch("GET", request->url, {}, {}, timeoutSeconds);
    return request;
}

std::shared_ptr<HttpRequest> HttpRequest::Put(std::string url, std::string body, Headers headers,
                                              int timeoutSeconds) {
    std::shared_ptr<HttpRequest> request(new HttpRequest("PUT", std::move(url)));
    request->state = Launch("PUT", request->url, std::move(body), std::move(headers), timeoutSeconds);
    return request;
}

void HttpRequest::SetAnswerLimitForTesting(std::size_t bytes) {
    auto& overrides = Overrides();
    std::lock_guard lock(overrides.mutex);
    overrides.answerLimit = bytes == 0 ? MaxAnswerBytes : bytes;
}

void HttpRequest::SetTimeoutLimitForTesting(int seconds) {
    auto& overrides = Overrides();
    std::lock_guard lock(overrides.mutex);
    overrides.timeoutLimitSeconds = std::max(seconds, 0);
}

void HttpRequest::SetTrustedCertificatesForTesting(std::string pemFile) {
    auto& overrides = Overrides();
    std::lock_guard lock(overrides.mutex);
    overrides.trustedCertificates = std::move(pemFile);
}

bool HttpRequest::IsDone() const {
    return HttpTransferDone(*state);
}
bool HttpRequest::IsNetworkError() const {
    return HttpTransferResult(*state).networkError;
}
bool HttpRequest::IsHttpError() const {
    return HttpTransferResult(*state).httpError;
}
int HttpRequest::Status() const {
    return HttpTransferResult(*state).status;
}
const std::string& HttpRequest::Error() const {
    return HttpTransferResult(*state).error;
}
const std::string& HttpRequest::Body() const {
    return HttpTransferResult(*state).body;
}
std::optional<std::string> HttpRequest::ContentType() const {
    return HttpTransferResult(*state).contentType;
}

}  // namespace cv
