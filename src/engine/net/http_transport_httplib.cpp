// The desktop's transport: cpp-httplib, one worker thread per request, and one thread that
// ends requests at their deadlines. The browser has no sockets or threads for it; there the
// fetch transport is built instead.
#ifndef __EMSCRIPTEN__

#include "engine/net/http_transport.h"

#include <httplib.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace cv {
namespace {

constexpr const char* SystemCaBundle = "/etc/ssl/certs/ca-certificates.crt";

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

}  // namespace

// Everything a request's worker thread, its owner and the deadline watch share.
struct HttpRequest::State {
    std::atomic<bool> done{false};
    HttpResult result;  // written once, before `done` is set

    HttpClock::time_point deadline;
    int timeoutSeconds = DefaultHttpTimeoutSeconds;

    // The first result wins: the worker's answer, or the deadline's failure.
    void Publish(HttpResult r);
    const HttpResult& Read() const {
        return done.load(std::memory_order_acquire) ? result : EmptyHttpResult();
    }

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
            const HttpClock::time_point now = HttpClock::now();
            HttpClock::time_point next = HttpClock::time_point::max();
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
                    state->Publish(HttpNetworkFailure(HttpDeadlineText(state->timeoutSeconds)));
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

void HttpRequest::State::Publish(HttpResult r) {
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
    HttpResult result;
    std::optional<std::string> location;
};

// One request to one address, with the answer streamed into memory up to the job's limit.
Exchange SendOnce(HttpRequest::State& state, const HttpJob& job, const HttpUrl& url,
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
        out.result = HttpNetworkFailure("Cannot set up a secure connection");
        return out;
    }
    // No single step may wait past the deadline; the watch cuts whatever is still running then.
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(job.deadline - HttpClock::now());
    if (left.count() <= 0) {
        out.result = HttpNetworkFailure(HttpDeadlineText(job.timeoutSeconds));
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
        out.result = HttpNetworkFailure("The request was released before it was sent");
        return out;
    }
    httplib::Result res = client->send(req);
    state.Forget();

    if (!res && !tooLarge && HttpClock::now() >= job.deadline) {
        out.result = HttpNetworkFailure(HttpDeadlineText(job.timeoutSeconds));
        return out;
    }
    if (tooLarge) {
        out.result = HttpNetworkFailure(HttpAnswerTooLargeText(job.answerLimit));
        return out;
    }
    if (!res) {
        out.result = HttpNetworkFailure(NetworkErrorText(res.error()));
        return out;
    }
    HttpResult& result = out.result;
    result.status = res->status;
    result.body = std::move(body);
    if (res->has_header("Content-Type")) result.contentType = res->get_header_value("Content-Type");
    if (res->has_header("Location")) out.location = res->get_header_value("Location");
    if (result.status < 200 || result.status > 299) {
        result.httpError = true;
        result.error = HttpStatusError(result.status, res->reason);
    }
    return out;
}

HttpResult Perform(HttpRequest::State& state, const HttpJob& job) {
    httplib::Headers headers(job.headers.begin(), job.headers.end());
    HttpUrl url = job.url;
    std::string error;
    // Published tables often sit behind a redirect; a PUT's body and token stay with the address asked for.
    for (int redirects = 0;; ++redirects) {
        Exchange exchange = SendOnce(state, job, url, headers);
        if (job.method != "GET" || !IsFollowedRedirect(exchange.result.status) || !exchange.location) {
            return std::move(exchange.result);
        }
        if (redirects == HttpRequest::MaxRedirects) return HttpNetworkFailure("Too many redirects");
        auto next = url.Follow(*exchange.location, error);
        if (!next) return HttpNetworkFailure("Refused a redirect to an unusable address: " + error);
        if (url.Secure && !next->Secure) return HttpNetworkFailure("Refused a redirect from https to http");
        url = std::move(*next);
    }
}

}  // namespace

std::shared_ptr<HttpRequest::State> StartHttpTransfer(HttpJob job) {
    auto state = std::make_shared<HttpRequest::State>();
    state->deadline = job.deadline;
    state->timeoutSeconds = job.timeoutSeconds;
    DeadlineWatch::Instance().Watch(state);
    try {
        // The worker holds its own reference: the request may be released while it runs.
        std::thread([state, job = std::move(job)] { state->Publish(Perform(*state, job)); }).detach();
    } catch (const std::system_error&) {
        state->Publish(HttpNetworkFailure("Cannot start the request"));
    }
    return state;
}

std::shared_ptr<HttpRequest::State> FinishedHttpTransfer(HttpResult result) {
    auto state = std::make_shared<HttpRequest::State>();
    state->Publish(std::move(result));
    return state;
}

bool HttpTransferDone(HttpRequest::State& state) {
    return state.done.load(std::memory_order_acquire);
}

const HttpResult& HttpTransferResult(const HttpRequest::State& state) {
    return state.Read();
}

void ReleaseHttpTransfer(HttpRequest::State& state) {
    state.Cut();
}

}  // namespace cv

#endif  // __EMSCRIPTEN__
