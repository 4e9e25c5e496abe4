#pragma once
// HTTP GET and PUT that run in the background and are polled from the main loop:
//
//   auto request = HttpRequest::Get("https://example.org/table.tsv", 5);
//   while (!request->IsDone()) co_await WaitFrame{};
//   if (!request->IsNetworkError() && !request->IsHttpError()) Use(request->Body());
//
// Nothing here blocks the caller. Only http:// and https:// addresses are served; a bad
// address fails at once as a network error with a readable reason. HTTPS verifies the
// server's certificate against the system's certificate store. A GET follows up to
// MaxRedirects redirects, never from https to http; a PUT never follows one (its body and
// headers must not go to another address), so its 3xx answer is reported as an HTTP error.
// An answer body longer than MaxAnswerBytes is cut off as a network error.
// A request's time-out is the deadline of the whole request, from its start to the last byte
// of the answer, redirects included: however slowly a server trickles its answer, at the
// deadline the request is done as a network error ("No complete answer within 5 s") and its
// connection is cut, so its thread ends too. (Only a name lookup that hangs keeps its thread
// until the resolver gives up; the request is done at its deadline all the same.)
// Releasing a request while in flight cuts its connection; its thread ends on its own and
// the answer is thrown away. Bodies are never logged, and error texts name no address.
//
// On the desktop each request runs on a worker thread (cpp-httplib). On the web the browser's
// fetch sends it and calls back between frames; there the browser decides some of the above
// itself: it follows redirects (more than MaxRedirects, and a PUT's too), uses its own
// certificates, and says only "Cannot connect to the server" for any failed connection
// (refused, unreachable, or refused by its cross-origin rules). See http_transport_fetch.cpp.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cv {

class HttpRequest {
  public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::size_t MaxAnswerBytes = std::size_t{32} << 20;
    static constexpr int MaxRedirects = 5;

    // Starts a GET; `timeoutSeconds` is its deadline (0 or less: 5 s).
    static std::shared_ptr<HttpRequest> Get(std::string url, int timeoutSeconds);
    // Starts a PUT of `body` with the given headers (for example "Content-Type"). A header
    // whose name is not a plain token or whose value holds a line break fails the request; on
    // the web so does one the browser refuses (a value beyond Latin-1), and the browser silently
    // drops the headers it keeps for itself (Host, Cookie, Content-Length, ...).
    static std::shared_ptr<HttpRequest> Put(std::string url, std::string body, Headers headers,
                                            int timeoutSeconds);

    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // True once the answer (or the failure) is in; cheap, never waits.
    bool IsDone() const;

    // Valid once IsDone():
    // No answer at all: bad address, refused connection, time-out, TLS failure.
    bool IsNetworkError() const;
    // An answer whose status is not 2xx.
    bool IsHttpError() const;
    int Status() const;                // 0 without an answer
    const std::string& Error() const;  // what went wrong, readable; empty on success
    const std::string& Body() const;
    // The answer's Content-Type header as sent (parameters included); none when it had none.
    std::optional<std::string> ContentType() const;
    const std::string& Url() const { return url; }
    const std::string& Method() const { return method; }

    // For tests only; they affect requests started afterwards. A smaller answer limit keeps
    // the over-limit tests small (0 restores MaxAnswerBytes); a PEM file of trusted
    // certificates lets tests reach a local https server (empty restores the system store); a
    // time-out limit shortens every deadline longer than it, so that callers with long fixed
    // deadlines can be tested against a slow server (0 restores none).
    static void SetAnswerLimitForTesting(std::size_t bytes);
    static void SetTimeoutLimitForTesting(int seconds);
    static void SetTrustedCertificatesForTesting(std::string pemFile);

    struct State;  // shared with the transport (a worker thread, or the browser's callbacks)

  private:
    HttpRequest(std::string method, std::string url);
    std::string method;
    std::string url;
    std::shared_ptr<State> state;
};

}  // namespace cv
