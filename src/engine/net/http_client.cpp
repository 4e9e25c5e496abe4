#include "engine/net/http_client.h"

#include "common/text.h"

#include <httplib.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/net/http_url.h"

namespace cv {
namespace {

using Clock = std::chrono::steady_clock;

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
    Clock::time_point deadline;  // of the whole request, every redirect included
    std::size_t answerLimit = HttpRequest::MaxAnswerBytes;
    std::string trustedCertificates;  // empty: the system's store
};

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

// Addresses and ports stay out of these texts: callers log them, and an address may name a
// private host.
std::string NetworkErrorText(httplib::Error error) {
    switch (error) {
        case httplib::Error::Connection:
            return "Cannot connect to the server";
        case httplib::Error::ConnectionTimeout:
            return "Connecting to the server timed out";
        case httplib::Error::Read:
            return "No complete answer from the server (connection lost)";
        case httplib::Error::Write:
            return "Cannot send the request to the server";
        case httplib::Error::Canceled:
            return "The request was cancelled";
        case httplib::Error::SSLConnection:
            return "The secure connection to the server failed";
        case httplib::Error::SSLLoadingCerts:
            return "Cannot load the trusted certificates";
        case httplib::Error::SSLServerVerification:
            return "The certificate of the server is not trusted";
        case httplib::Error::Compression:
            return "Cannot decompress the answer";
        default:
            return httplib::to_string(error);
    }
}

std::string DeadlineText(int seconds) {
    return "No complete answer within " + std::to_string(seconds) + " s";
}

Result NetworkFailure(std::string error) {
    Result out;
    out.networkError = true;
    out.error = std::move(error);
    return out;
}

}  // namespace

// Everything a request's worker thread, its owner and the deadline watch share.
struct HttpRequest::State {
    std::atomic<bool> done{false};
    Result result;  // written once, before `done` is set

    Clock::time_point deadline;
    int timeoutSeconds = DefaultTimeoutSeconds;

    // The first result wins: the worker's answer, or the deadline's failure.
    void Publish(Result r);
    const Result& Read() const { return done.load(std::memory_order_acquire) ? result : EmptyResult(); }

    // The connection must go (released, or past the deadline): shuts its socket down, which
    // wakes the worker from whatever it waits for (connect, TLS handshake, read or write).
    void Cut() {
        std::lock_guard lock(mutex);
        cut = true;
        if (socket >= 0) ::shutdown(socket, SHUT_RDWR);
    }
    bool IsCut() {
        std::lock_guard lock(mutex);
        return cut;
    }
    // Called by the HTTP library with each socket it opens for this request. A duplicate is
    // kept, so that the number cannot be reused for another file while this request may still
    // shut it down.
    void Adopt(int librarySocket) {
        std::lock_guard lock(mutex);
        if (socket >= 0) ::close(socket);
        socket = ::fcntl(librarySocket, F_DUPFD_CLOEXEC, 0);
        if (cut) ::shutdown(librarySocket, SHUT_RDWR);
    }
    void Forget() {
        std::lock_guard lock(mutex);
        if (socket >= 0) ::close(socket);
        socket = -1;
    }
    ~State() {
        if (socket >= 0) ::close(socket);
    }

  private:
    std::mutex mutex;
    bool published = false;
    bool cut = false;
    int socket = -1;
};

namespace {

// One thread that ends each request at its deadline, while there is any request to watch: a
// server that sends a byte now and then never trips the library's per-read time-outs.
class DeadlineWatch {
  public:
    // Never destroyed: its thread may still be waiting when the program's statics go.
    static DeadlineWatch& Instance() {
        static DeadlineWatch* watch = new DeadlineWatch;
        return *watch;
    }

    void Watch(const std::shared_ptr<HttpRequest::State>& state) {
        std::lock_guard lock(mutex);
        watched.push_back(state);
        if (running) {
            wake.notify_one();
            return;
        }
        try {
            std::thread([this] { Run(); }).detach();
            running = true;
        } catch (const std::system_error&) {
            // Without the watch a request still ends, by the library's own time-outs.
            watched.clear();
        }
    }

    // A request is done: let the watch forget it (and end when it was the last).
    void Finished() {
        std::lock_guard lock(mutex);
        wake.notify_one();
    }

  private:
    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            const Clock::time_point now = Clock::now();
            Clock::time_point next = Clock::time_point::max();
            std::vector<std::shared_ptr<HttpRequest::State>> overdue;
            std::erase_if(watched, [&](const std::weak_ptr<HttpRequest::State>& entry) {
                const auto state = entry.lock();
                if (!state || state->done.load(std::memory_order_acquire)) return true;
                if (state->deadline <= now) {
                    overdue.push_back(state);
                    return true;
                }
                next = std::min(next, state->deadline);
                return false;
            });
            if (!overdue.empty()) {
                lock.unlock();
                for (const auto& state : overdue) {
                    state->Publish(NetworkFailure(DeadlineText(state->timeoutSeconds)));
                    state->Cut();
                }
                overdue.clear();
                lock.lock();
                continue;
            }
            if (watched.empty()) {
                running = false;
                return;
            }
            wake.wait_until(lock, next);
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::weak_ptr<HttpRequest::State>> watched;
    bool running = false;
};

}  // namespace

void HttpRequest::State::Publish(Result r) {
    {
        std::lock_guard lock(mutex);
        if (published) return;
        published = true;
        result = std::move(r);
        done.store(true, std::memory_order_release);
    }
    DeadlineWatch::Instance().Finished();
}

namespace {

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
    // No single step may wait past the deadline; the watch cuts whatever is still running then.
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(job.deadline - Clock::now());
    if (left.count() <= 0) {
        out.result = NetworkFailure(DeadlineText(job.timeoutSeconds));
        return out;
    }
    const auto seconds = static_cast<time_t>(left.count() / 1000000);
    const auto micros = static_cast<time_t>(left.count() % 1000000);
    client->set_connection_timeout(seconds, micros);
    client->set_read_timeout(seconds, micros);
    client->set_write_timeout(seconds, micros);
    client->set_socket_options([&state](socket_t socket) { state.Adopt(socket); });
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

    if (state.IsCut()) {
        out.result = NetworkFailure("The request was released before it was sent");
        return out;
    }
    httplib::Result res = client->send(req);
    state.Forget();

    if (!res && !tooLarge && Clock::now() >= job.deadline) {
        out.result = NetworkFailure(DeadlineText(job.timeoutSeconds));
        return out;
    }
    if (tooLarge) {
        out.result = NetworkFailure(AnswerTooLargeText(job.answerLimit));
        return out;
    }
    if (!res) {
        out.result = NetworkFailure(NetworkErrorText(res.error()));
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
        if (overrides.timeoutLimitSeconds > 0)
            job.timeoutSeconds = std::min(job.timeoutSeconds, overrides.timeoutLimitSeconds);
    }
    job.deadline = Clock::now() + std::chrono::seconds(job.timeoutSeconds);
    state->deadline = job.deadline;
    state->timeoutSeconds = job.timeoutSeconds;
    DeadlineWatch::Instance().Watch(state);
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
    // Nobody will read the answer: cut the connection instead of letting it run to its deadline.
    if (state) state->Cut();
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
