#include "engine/net/http_client.h"

#include "common/text.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/net/http_url.h"

namespace cv {
namespace {

constexpr int DefaultTimeoutSeconds = 5;
constexpr const char* SystemCaBundle = "/etc/ssl/certs/ca-certificates.crt";

struct Result {
    bool networkError = false;
    bool httpError = false;
    int status = 0;
    std::string error;
    std::string body;
    std::optional<std::string> contentType;
};

struct Job {
    std::string method;
    std::string url;
    std::string body;
    HttpRequest::Headers headers;
    int timeoutSeconds = DefaultTimeoutSeconds;
    std::size_t answerLimit = HttpRequest::MaxAnswerBytes;
    std::string trustedCertificates;  // empty: the system's store
};

// Set by tests only; read when a request starts, so a running request keeps what it began with.
struct TestOverrides {
    std::mutex mutex;
    std::size_t answerLimit = HttpRequest::MaxAnswerBytes;
    std::string trustedCertificates;
};

TestOverrides& Overrides() {
    static TestOverrides overrides;
    return overrides;
}

const Result& EmptyResult() {
    static const Result empty;
    return empty;
}

// A header that would end the header line early could smuggle in other headers or a request.
bool SafeHeader(const std::string& name, const std::string& value) {
    if (name.empty()) return false;
    for (unsigned char c : name) {
        if (c <= 0x20 || c >= 0x7f || c == ':') return false;
    }
    return value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

std::string NetworkErrorText(httplib::Error error, const HttpUrl& url) {
    const std::string where = url.Host + ":" + std::to_string(url.Port);
    switch (error) {
        case httplib::Error::Connection:
            return "Cannot connect to " + where;
        case httplib::Error::ConnectionTimeout:
            return "Connecting to " + where + " timed out";
        case httplib::Error::Read:
            return "No complete answer from " + where + " (timed out or connection lost)";
        case httplib::Error::Write:
            return "Cannot send the request to " + where;
        case httplib::Error::Canceled:
            return "The request to " + where + " was cancelled";
        case httplib::Error::SSLConnection:
            return "Secure connection to " + where + " failed";
        case httplib::Error::SSLLoadingCerts:
            return "Cannot load the trusted certificates";
        case httplib::Error::SSLServerVerification:
            return "The certificate of " + where + " is not trusted";
        case httplib::Error::Compression:
            return "Cannot decompress the answer from " + where;
        default:
            return httplib::to_string(error) + " (" + where + ")";
    }
}

}  // namespace

struct HttpRequest::State {
    std::atomic<bool> done{false};
    Result result;  // written once, before `done` is set

    // The worker's client while it runs, so that a released request can cut its connection.
    std::mutex mutex;
    httplib::ClientImpl* client = nullptr;
    bool abandoned = false;

    void Publish(Result r) {
        result = std::move(r);
        done.store(true, std::memory_order_release);
    }
    const Result& Read() const { return done.load(std::memory_order_acquire) ? result : EmptyResult(); }
};

namespace {

Result NetworkFailure(std::string error) {
    Result out;
    out.networkError = true;
    out.error = std::move(error);
    return out;
}

std::string AnswerTooLargeText(std::size_t limit) {
    constexpr std::size_t MiB = std::size_t{1} << 20;
    const std::string size =
        limit % MiB == 0 ? std::to_string(limit / MiB) + " MiB" : std::to_string(limit) + " bytes";
    return "The answer is larger than " + size;
}

bool IsFollowedRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// A declared length is only the answer's size when the body is not compressed.
bool DeclaresMoreThan(const httplib::Response& res, std::size_t limit) {
    if (res.has_header("Content-Encoding") || !res.has_header("Content-Length")) return false;
    const std::string declared = res.get_header_value("Content-Length");
    std::uint64_t length = 0;
    const auto [end, ec] = std::from_chars(declared.data(), declared.data() + declared.size(), length);
    return ec == std::errc{} && end == declared.data() + declared.size() && length > limit;
}

struct Exchange {
    Result result;
    std::optional<std::string> location;
};

// One request to one address, with the answer streamed into memory up to the job's limit.
Exchange SendOnce(HttpRequest::State& state, const Job& job, const HttpUrl& url,
                  const httplib::Headers& headers) {
    Exchange out;
    std::unique_ptr<httplib::ClientImpl> client;
    if (url.Secure) {
        client = std::make_unique<httplib::SSLClient>(url.Host, url.Port);
        std::error_code ignored;
        if (!job.trustedCertificates.empty()) {
            client->set_ca_cert_path(job.trustedCertificates);
        } else if (std::filesystem::exists(SystemCaBundle, ignored)) {
            client->set_ca_cert_path(SystemCaBundle);  // without it OpenSSL's default store is used
        }
        client->enable_server_certificate_verification(true);
    } else {
        client = std::make_unique<httplib::ClientImpl>(url.Host, url.Port);
    }
    if (!client->is_valid()) {
        out.result = NetworkFailure("Cannot set up a secure connection");
        return out;
    }
    client->set_connection_timeout(job.timeoutSeconds, 0);
    client->set_read_timeout(job.timeoutSeconds, 0);
    client->set_write_timeout(job.timeoutSeconds, 0);
    client->set_follow_location(false);  // GET follows in Perform, where every hop is checked

    httplib::Request req;
    req.method = job.method;
    req.path = url.Target;
    req.headers = headers;
    req.body = job.body;
    bool tooLarge = false;
    std::string body;
    req.response_handler = [&](const httplib::Response& res) {
        tooLarge = DeclaresMoreThan(res, job.answerLimit);
        return !tooLarge;
    };
    req.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
        if (length > job.answerLimit - body.size()) {
            tooLarge = true;
            return false;
        }
        body.append(data, length);
        return true;
    };

    {
        std::lock_guard lock(state.mutex);
        if (state.abandoned) {
            out.result = NetworkFailure("The request was released before it was sent");
            return out;
        }
        state.client = client.get();
    }
    httplib::Result res = client->send(req);
    {
        std::lock_guard lock(state.mutex);
        state.client = nullptr;
    }

    if (tooLarge) {
        out.result = NetworkFailure(AnswerTooLargeText(job.answerLimit));
        return out;
    }
    if (!res) {
        out.result = NetworkFailure(NetworkErrorText(res.error(), url));
        return out;
    }
    Result& result = out.result;
    result.status = res->status;
    result.body = std::move(body);
    if (res->has_header("Content-Type")) result.contentType = res->get_header_value("Content-Type");
    if (res->has_header("Location")) out.location = res->get_header_value("Location");
    if (result.status < 200 || result.status > 299) {
        result.httpError = true;
        result.error = "HTTP " + std::to_string(result.status);
        if (!res->reason.empty()) result.error += " " + res->reason;
    }
    return out;
}

Result Perform(HttpRequest::State& state, const Job& job) {
    std::string error;
    auto url = HttpUrl::Parse(job.url, error);
    if (!url) return NetworkFailure(error);

    httplib::Headers headers;
    std::string contentType;
    for (const auto& [name, value] : job.headers) {
        if (!SafeHeader(name, value)) {
            return NetworkFailure(
                "Refused a request header with a malformed name or a line break in its value");
        }
        if (AsciiEqualsIgnoreCase(name, "content-type")) {
            contentType = value;  // given in any spelling, sent once
        } else {
            headers.emplace(name, value);
        }
    }
    if (!contentType.empty()) headers.emplace("Content-Type", contentType);

    // Published tables often sit behind a redirect; a PUT's body and token stay with the address asked for.
    for (int redirects = 0;; ++redirects) {
        Exchange exchange = SendOnce(state, job, *url, headers);
        if (job.method != "GET" || !IsFollowedRedirect(exchange.result.status) || !exchange.location) {
            return std::move(exchange.result);
        }
        if (redirects == HttpRequest::MaxRedirects) return NetworkFailure("Too many redirects");
        auto next = url->Follow(*exchange.location, error);
        if (!next) return NetworkFailure("Refused a redirect to an unusable address: " + error);
        if (url->Secure && !next->Secure) return NetworkFailure("Refused a redirect from https to http");
        url = std::move(next);
    }
}

std::shared_ptr<HttpRequest::State> Launch(Job job) {
    auto state = std::make_shared<HttpRequest::State>();
    if (job.timeoutSeconds <= 0) job.timeoutSeconds = DefaultTimeoutSeconds;
    {
        auto& overrides = Overrides();
        std::lock_guard lock(overrides.mutex);
        job.answerLimit = overrides.answerLimit;
        job.trustedCertificates = overrides.trustedCertificates;
    }
    try {
        // The worker holds its own reference: the request may be released while it runs.
        std::thread([state, job = std::move(job)] { state->Publish(Perform(*state, job)); }).detach();
    } catch (const std::system_error&) {
        state->Publish(NetworkFailure("Cannot start the request"));
    }
    return state;
}

}  // namespace

HttpRequest::HttpRequest(std::string method, std::string url)
    : method(std::move(method)), url(std::move(url)) {}

HttpRequest::~HttpRequest() {
    if (!state) return;
    // Nobody will read the answer: cut the connection instead of letting it run to its time-out.
    std::lock_guard lock(state->mutex);
    state->abandoned = true;
    if (state->client) state->client->stop();
}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url, int timeoutSeconds) {
    std::shared_ptr<HttpRequest> request(new HttpRequest("GET", url));
    Job job;
    job.method = "GET";
    job.url = std::move(url);
    job.timeoutSeconds = timeoutSeconds;
    request->state = Launch(std::move(job));
    return request;
}

std::shared_ptr<HttpRequest> HttpRequest::Put(std::string url, std::string body, Headers headers,
                                              int timeoutSeconds) {
    std::shared_ptr<HttpRequest> request(new HttpRequest("PUT", url));
    Job job;
    job.method = "PUT";
    job.url = std::move(url);
    job.body = std::move(body);
    job.headers = std::move(headers);
    job.timeoutSeconds = timeoutSeconds;
    request->state = Launch(std::move(job));
    return request;
}

void HttpRequest::SetAnswerLimitForTesting(std::size_t bytes) {
    auto& overrides = Overrides();
    std::lock_guard lock(overrides.mutex);
    overrides.answerLimit = bytes == 0 ? MaxAnswerBytes : bytes;
}

void HttpRequest::SetTrustedCertificatesForTesting(std::string pemFile) {
    auto& overrides = Overrides();
    std::lock_guard lock(overrides.mutex);
    overrides.trustedCertificates = std::move(pemFile);
}

bool HttpRequest::IsDone() const {
    return state->done.load(std::memory_order_acquire);
}
bool HttpRequest::IsNetworkError() const {
    return state->Read().networkError;
}
bool HttpRequest::IsHttpError() const {
    return state->Read().httpError;
}
int HttpRequest::Status() const {
    return state->Read().status;
}
const std::string& HttpRequest::Error() const {
    return state->Read().error;
}
const std::string& HttpRequest::Body() const {
    return state->Read().body;
}
std::optional<std::string> HttpRequest::ContentType() const {
    return state->Read().contentType;
}

}  // namespace cv
