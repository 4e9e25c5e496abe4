// The web's transport: the browser's own HTTP stack through emscripten_fetch (link with
// -sFETCH=1). There are no threads: the browser calls back on the main thread between frames,
// and IsDone() only looks at what those callbacks left.
//
// Where the browser decides instead of this client:
// - It follows redirects itself, as many as it allows, and the client only sees where it ended.
//   A PUT answered with a redirect is sent again to the new address with its body and headers
//   (a 303 turns it into a GET without the body), which the desktop refuses; the browser gives
//   no way to stop it, and the client then sees the final answer, not the 3xx.
// - An https page never lets a request go to http (mixed content: a network error here). An
//   answer that a redirect brought from https to http is still refused, as on the desktop.
// - Certificates are the browser's; the testing certificate file does not apply.
// - The browser keeps the reason of a failed connection to itself (refused, no route, a CORS
//   refusal all look alike), so every one of them reads "Cannot connect to the server".
#ifdef __EMSCRIPTEN__

#include "engine/net/http_transport.h"

#include <emscripten/em_js.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/net/http_response_headers.h"

namespace cv {
namespace {

// The browser's own time-out ends the request this long after the client's deadline: a poll
// normally ends it at the deadline; the browser's timer frees the connection of a request that
// nobody polls any more (a hidden tab runs no frames).
constexpr unsigned long BrowserTimeoutGraceMs = 250;

enum class FetchCheck { Ok = 0, NoBrowser = 1, BadAddress = 2, BadHeader = 3 };

}  // namespace

// What emscripten_fetch would throw on (a JavaScript exception, which C++ cannot catch) is
// tried first on a request that is never sent: an address or a header the browser refuses.
EM_JS(int, cv_http_fetch_check, (const char* method, const char* url, const char* const* headers), {
    if (typeof XMLHttpRequest == "undefined") return 1;
    var xhr = new XMLHttpRequest();
    try {
        xhr.open(UTF8ToString(method), UTF8ToString(url));
    } catch (e) {
        return 2;
    }
    try {
        for (var at = headers; HEAPU32[at >> 2]; at += 8) {
            xhr.setRequestHeader(UTF8ToString(HEAPU32[at >> 2]), UTF8ToString(HEAPU32[(at + 4) >> 2]));
        }
    } catch (e) {
        return 3;
    }
    return 0;
});

// Stops a fetch in flight. emscripten_fetch_close alone (this emscripten) only forgets the
// XMLHttpRequest: it would go on downloading, and its handlers would write into the freed fetch.
// So its handlers go first, then the request; the library's own time-out handler then ends the
// fetch the way the library expects (it keeps the runtime alive until a fetch ends), calling
// onerror, which finds no request any more.
EM_JS(void, cv_http_fetch_abort, (unsigned id), {
    var xhr = Fetch.xhrs[id - 1];
    if (!xhr) return;
    var finish = xhr.ontimeout;
    xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null;
    if (xhr.readyState == 4) return;
    xhr.abort();
    if (finish) finish(new Event("abort"));
});

// Whether the answer came from an http address (the browser followed a redirect to one).
EM_JS(int, cv_http_fetch_landed_insecure, (unsigned id), {
    var xhr = Fetch.xhrs[id - 1];
    return xhr && String(xhr.responseURL).toLowerCase().indexOf("http:") == 0 ? 1 : 0;
});

struct HttpRequest::State {
    HttpResult result;
    bool done = false;

    HttpClock::time_point deadline;
    int timeoutSeconds = DefaultHttpTimeoutSeconds;
    std::size_t answerLimit = HttpRequest::MaxAnswerBytes;
    bool secure = false;

    // What the browser was handed, kept while it may still read it.
    std::string address;
    std::string body;
    std::vector<std::string> headerTexts;
    std::vector<const char*> headerList;  // name, value, ..., null

    emscripten_fetch_t* fetch = nullptr;  // while in flight

    // The first result wins.
    void Publish(HttpResult r) {
        if (done) return;
        result = std::move(r);
        done = true;
    }

    // Closes `f`. `libraryDone`: the library has reported its end (onsuccess or onerror), so
    // nothing of it runs any more; otherwise it is still in flight and is stopped first.
    void Stop(emscripten_fetch_t* f, bool libraryDone) {
        if (fetch == f) fetch = nullptr;
        f->userData = nullptr;  // whatever the library still calls finds no request
        if (!libraryDone) cv_http_fetch_abort(f->id);
        emscripten_fetch_close(f);
    }

    void StopInFlight() {
        if (fetch) Stop(fetch, false);
    }

    ~State() { StopInFlight(); }
};

namespace {

using State = HttpRequest::State;

std::string BrowserAddress(const HttpUrl& url) {
    // Built from the parsed parts, so that the browser goes to the host that was checked.
    std::string out = url.Secure ? "https://" : "http://";
    out += url.Host.find(':') != std::string::npos ? "[" + url.Host + "]" : url.Host;
    out += ":" + std::to_string(url.Port);
    out += url.Target;
    return out;
}

std::optional<std::string> ContentTypeOf(emscripten_fetch_t* f) {
    const std::size_t length = emscripten_fetch_get_response_headers_length(f);
    if (length == 0) return std::nullopt;
    std::string block(length, '\0');
    emscripten_fetch_get_response_headers(f, block.data(), block.size());
    block.resize(std::strlen(block.c_str()));
    return FindResponseHeader(block, "Content-Type");
}

HttpResult AnswerOf(const State& state, emscripten_fetch_t* f) {
    if (HttpClock::now() >= state.deadline) return HttpNetworkFailure(HttpDeadlineText(state.timeoutSeconds));
    if (f->status == 0) return HttpNetworkFailure("Cannot connect to the server");
    if (state.secure && cv_http_fetch_landed_insecure(f->id))
        return HttpNetworkFailure("Refused a redirect from https to http");
    if (f->numBytes > state.answerLimit) return HttpNetworkFailure(HttpAnswerTooLargeText(state.answerLimit));
    HttpResult out;
    out.status = f->status;
    if (f->data && f->numBytes > 0) out.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
    out.contentType = ContentTypeOf(f);
    if (out.status < 200 || out.status > 299) {
        out.httpError = true;
        out.error = HttpStatusError(out.status, f->statusText);
    }
    return out;
}

// Success and failure alike: the status tells them apart.
void OnAnswer(emscripten_fetch_t* f) {
    auto* state = static_cast<State*>(f->userData);
    if (!state) return;
    state->Publish(AnswerOf(*state, f));
    state->Stop(f, true);
}

void OnProgress(emscripten_fetch_t* f) {
    auto* state = static_cast<State*>(f->userData);
    if (!state) return;
    // dataOffset is what has arrived so far, totalBytes the declared length (0: none). For a
    // compressed answer both count compressed bytes, which are fewer than the answer's own.
    if (f->totalBytes > state->answerLimit || f->dataOffset > state->answerLimit) {
        state->Publish(HttpNetworkFailure(HttpAnswerTooLargeText(state->answerLimit)));
    } else if (HttpClock::now() >= state->deadline) {
        state->Publish(HttpNetworkFailure(HttpDeadlineText(state->timeoutSeconds)));
    } else {
        return;
    }
    state->Stop(f, false);
}

HttpResult CheckFailure(FetchCheck check) {
    switch (check) {
        case FetchCheck::NoBrowser:
            return HttpNetworkFailure("Cannot send requests here (no XMLHttpRequest)");
        case FetchCheck::BadAddress:
            return HttpNetworkFailure("The browser refused the address");
        case FetchCheck::BadHeader:
            return HttpNetworkFailure("The browser refused a request header");
        case FetchCheck::Ok:
            break;
    }
    return {};
}

}  // namespace

std::shared_ptr<HttpRequest::State> StartHttpTransfer(HttpJob job) {
    auto state = std::make_shared<State>();
    state->deadline = job.deadline;
    state->timeoutSeconds = job.timeoutSeconds;
    state->answerLimit = job.answerLimit;
    state->secure = job.url.Secure;
    state->address = BrowserAddress(job.url);
    state->body = std::move(job.body);
    for (auto& [name, value] : job.headers) {
        state->headerTexts.push_back(std::move(name));
        state->headerTexts.push_back(std::move(value));
    }
    for (const std::string& text : state->headerTexts) state->headerList.push_back(text.c_str());
    state->headerList.push_back(nullptr);

    const auto check = static_cast<FetchCheck>(
        cv_http_fetch_check(job.method.c_str(), state->address.c_str(), state->headerList.data()));
    if (check != FetchCheck::Ok) {
        state->Publish(CheckFailure(check));
        return state;
    }

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, job.method.c_str(), sizeof(attr.requestMethod) - 1);
    // Straight to the network: no copy kept in, or looked up from, the browser's storage.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.userData = state.get();
    attr.onsuccess = OnAnswer;
    attr.onerror = OnAnswer;
    attr.onprogress = OnProgress;
    attr.requestHeaders = state->headerList.data();
    if (!state->body.empty()) {
        attr.requestData = state->body.data();
        attr.requestDataSize = state->body.size();
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(job.deadline - HttpClock::now()).count();
    attr.timeoutMSecs = static_cast<unsigned long>(std::max<long long>(left, 1)) + BrowserTimeoutGraceMs;

    emscripten_fetch_t* f = emscripten_fetch(&attr, state->address.c_str());
    if (!f) {
        state->Publish(HttpNetworkFailure("Cannot start the request"));
    } else if (!state->done) {
        state->fetch = f;  // (a request the browser failed at once was closed in its callback)
    }
    return state;
}

std::shared_ptr<HttpRequest::State> FinishedHttpTransfer(HttpResult result) {
    auto state = std::make_shared<State>();
    state->Publish(std::move(result));
    return state;
}

bool HttpTransferDone(HttpRequest::State& state) {
    if (!state.done && HttpClock::now() >= state.deadline) {
        state.Publish(HttpNetworkFailure(HttpDeadlineText(state.timeoutSeconds)));
        state.StopInFlight();
    }
    return state.done;
}

const HttpResult& HttpTransferResult(const HttpRequest::State& state) {
    return state.done ? state.result : EmptyHttpResult();
}

void ReleaseHttpTransfer(HttpRequest::State& state) {
    state.StopInFlight();
}

}  // namespace cv

#endif  // __EMSCRIPTEN__
