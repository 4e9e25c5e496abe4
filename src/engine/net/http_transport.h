#pragma once
// Between the HTTP client's own part (http_client.cpp: the checks every request passes, the
// testing settings, the texts of its results) and the transport that moves the bytes. Exactly
// one transport is built: cpp-httplib on a worker thread on the desktop
// (http_transport_httplib.cpp), the browser's fetch on the web (http_transport_fetch.cpp).
// Callers use http_client.h, never this.
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/http_client.h"
#include "engine/net/http_url.h"

namespace cv {

using HttpClock = std::chrono::steady_clock;

inline constexpr int DefaultHttpTimeoutSeconds = 5;

struct HttpResult {
    bool networkError = false;
    bool httpError = false;
    int status = 0;
    std::string error;
    std::string body;
    std::optional<std::string> contentType;
};

// A request that passed every check, with the testing settings it started with.
struct HttpJob {
    std::string method;
    HttpUrl url;
    std::string body;
    // Every name a plain token, no value with a line break; Content-Type at most once.
    HttpRequest::Headers headers;
    int timeoutSeconds = DefaultHttpTimeoutSeconds;
    HttpClock::time_point deadline;  // of the whole request, every redirect included
    std::size_t answerLimit = HttpRequest::MaxAnswerBytes;
    std::string trustedCertificates;  // empty: the system's store
};

// The texts of the client's own failures; addresses stay out of them, as callers log them.
HttpResult HttpNetworkFailure(std::string error);
std::string HttpDeadlineText(int seconds);
std::string HttpAnswerTooLargeText(std::size_t limit);
// "HTTP 404 Not Found", or "HTTP 404" without a reason phrase.
std::string HttpStatusError(int status, std::string_view reason);
// The result read before a request is done.
const HttpResult& EmptyHttpResult();

// The transport's side. Starting never blocks; a job ends in exactly one result.
std::shared_ptr<HttpRequest::State> StartHttpTransfer(HttpJob job);
// A request refused before anything was sent: done at once with `result`.
std::shared_ptr<HttpRequest::State> FinishedHttpTransfer(HttpResult result);
// Cheap and never waits; past the deadline the request is done as a network error.
bool HttpTransferDone(HttpRequest::State& state);
// EmptyHttpResult() until done.
const HttpResult& HttpTransferResult(const HttpRequest::State& state);
// Nobody will read the answer: the connection goes now rather than at the deadline.
void ReleaseHttpTransfer(HttpRequest::State& state);

}  // namespace cv
