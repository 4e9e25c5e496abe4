#include "engine/net/http_client.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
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
};

const Result& EmptyResult() {
    static const Result empty;
    return empty;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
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
        case httplib::Error::ExceedRedirectCount:
            return "Too many redirects from " + where;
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

Result Perform(HttpRequest::State& state, const Job& job) {
    Result out;
    std::string error;
    const auto url = HttpUrl::Parse(job.url, error);
    if (!url) {
        out.networkError = true;
        out.error = error;
        return out;
    }

    std::unique_ptr<httplib::ClientImpl> client;
    if (url->Secure) {
        client = std::make_unique<httplib::SSLClient>(url->Host, url->Port);
        std::error_code ignored;
        // Without the bundle OpenSSL's default store is used.
        if (std::filesystem::exists(SystemCaBundle, ignored)) client->set_ca_cert_path(SystemCaBundle);
        client->enable_server_certificate_verification(true);
    } else {
        client = std::make_unique<httplib::ClientImpl>(url->Host, url->Port);
    }
    if (!client->is_valid()) {
        out.networkError = true;
        out.error = "Cannot set up a secure connection";
        return out;
    }
    client->set_connection_timeout(job.timeoutSeconds, 0);
    client->set_read_timeout(job.timeoutSeconds, 0);
    client->set_write_timeout(job.timeoutSeconds, 0);
    client->set_follow_location(true);  // published tables often sit behind a redirect

    httplib::Headers headers;
    std::string contentType;
    for (const auto& [name, value] : job.headers) {
        if (!SafeHeader(name, value)) {
            out.networkError = true;
            out.error = "Refused a request header with a malformed name or a line break in its value";
            return out;
        }
        if (Lower(name) == "content-type") {
            contentType = value;
        } else {
            headers.emplace(name, value);
        }
    }

    {
        std::lock_guard lock(state.mutex);
        if (state.abandoned) {
            out.networkError = true;
            out.error = "The request was released before it was sent";
            return out;
        }
        state.client = client.get();
    }
    httplib::Result res = job.method == "PUT" ? client->Put(url->Target, headers, job.body, contentType)
                                              : client->Get(url->Target, headers);
    {
        std::lock_guard lock(state.mutex);
        state.client = nullptr;
    }

    if (!res) {
        out.networkError = true;
        out.error = NetworkErrorText(res.error(), *url);
        return out;
    }
    out.status = res->status;
    out.body = std::move(res->body);
    if (res->has_header("Content-Type")) out.contentType = res->get_header_value("Content-Type");
    if (out.status < 200 || out.status > 299) {
        out.httpError = true;
        out.error = "HTTP " + std::to_string(out.status);
        if (!res->reason.empty()) out.error += " " + res->reason;
    }
    return out;
}

std::shared_ptr<HttpRequest::State> Launch(Job job) {
    auto state = std::make_shared<HttpRequest::State>();
    if (job.timeoutSeconds <= 0) job.timeoutSeconds = DefaultTimeoutSeconds;
    try {
        // The worker holds its own reference: the request may be released while it runs.
        std::thread([state, job = std::move(job)] { state->Publish(Perform(*state, job)); }).detach();
    } catch (const std::system_error&) {
        Result failed;
        failed.networkError = true;
        failed.error = "Cannot start the request";
        state->Publish(std::move(failed));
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
    request->state = Launch(Job{"GET", std::move(url), {}, {}, timeoutSeconds});
    return request;
}

std::shared_ptr<HttpRequest> HttpRequest::Put(std::string url, std::string body, Headers headers,
                                              int timeoutSeconds) {
    std::shared_ptr<HttpRequest> request(new HttpRequest("PUT", url));
    request->state = Launch(Job{"PUT", std::move(url), std::move(body), std::move(headers), timeoutSeconds});
    return request;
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
