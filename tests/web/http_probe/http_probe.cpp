// Runs the HTTP client through the browser's fetch against the test server of
// tests/web/http_fetch.test.mjs and prints one line per case, then "probe end":
//
//   probe get_ok done net=0 http=0 status=200 type="text/plain" body="..." error=""
//
// type is none when the answer had no Content-Type; the quoted fields are JSON strings. When the
// runtime has ended (built with -sEXIT_RUNTIME=1) it prints "probe exited".
// The server's address comes as argv[1] or as the page's ?base=...; the address of a port that
// refuses connections as argv[2] or ?refused=....
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/http_client.h"

namespace {

using cv::HttpRequest;

// The value of ?name=... in the page's address, or "" (also when there is no page).
EM_JS(char*, probe_page_query, (const char* name), {
    var value = "";
    if (typeof location != "undefined") value = new URLSearchParams(location.search).get(UTF8ToString(name)) || "";
    var size = lengthBytesUTF8(value) + 1;
    var out = _malloc(size);
    stringToUTF8(value, out, size);
    return out;
});

std::string PageQuery(const char* name) {
    char* text = probe_page_query(name);
    std::string out(text);
    std::free(text);
    return out;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

struct Case {
    std::string name;
    std::shared_ptr<HttpRequest> request;
    bool reported = false;
};

struct Probe {
    std::vector<Case> cases;
    std::shared_ptr<HttpRequest> released;  // let go while its endless answer still comes
    double releaseAt = 0;
};

Probe& TheProbe() {
    static Probe probe;
    return probe;
}

void Report(Case& c) {
    const HttpRequest& r = *c.request;
    const auto type = r.ContentType();
    std::printf("probe %s done net=%d http=%d status=%d type=%s body=%s error=%s\n", c.name.c_str(),
                r.IsNetworkError() ? 1 : 0, r.IsHttpError() ? 1 : 0, r.Status(), type ? Quoted(*type).c_str() : "none",
                Quoted(r.Body()).c_str(), Quoted(r.Error()).c_str());
    c.reported = true;
}

void Frame() {
    Probe& probe = TheProbe();
    bool allDone = true;
    for (Case& c : probe.cases) {
        if (c.reported) continue;
        if (c.request->IsDone()) {
            Report(c);
        } else {
            allDone = false;
        }
    }
    if (probe.released && emscripten_get_now() >= probe.releaseAt) {
        probe.released.reset();
        std::printf("probe release_in_flight released\n");
    }
    if (!allDone || probe.released) return;
    std::printf("probe end\n");
    // The runtime ends by itself once nothing keeps it alive: every fetch, the finished, the
    // cut-off and the released alike, must have let go of it.
    emscripten_cancel_main_loop();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string base = argc > 1 ? argv[1] : PageQuery("base");
    const std::string refused = argc > 2 ? argv[2] : PageQuery("refused");
    if (base.empty() || refused.empty()) {
        std::printf("probe usage: http_probe <server address> <refused address> (or ?base=...&refused=...)\n");
        return 2;
    }

    Probe& probe = TheProbe();
    auto add = [&probe](const char* name, std::shared_ptr<HttpRequest> request) {
        probe.cases.push_back({name, std::move(request)});
    };
    add("get_ok", HttpRequest::Get(base + "/ok", 5));
    add("get_bare", HttpRequest::Get(base + "/bare", 5));
    add("get_redirect", HttpRequest::Get(base + "/old", 5));
    add("get_404", HttpRequest::Get(base + "/missing", 5));
    add("get_slow", HttpRequest::Get(base + "/slow", 1));
    // Deadlines far off, so that only the limit can end these two (and cut their connections)
    // while the test waits.
    HttpRequest::SetAnswerLimitForTesting(1000);
    add("over_limit_declared", HttpRequest::Get(base + "/big", 30));
    add("over_limit_streamed", HttpRequest::Get(base + "/big-stream", 30));
    HttpRequest::SetAnswerLimitForTesting(0);
    add("put_echo", HttpRequest::Put(base + "/echo", "{\"data\":\"abc\"}",
                                     {{"content-type", "application/json"}, {"token", "t-42"}}, 5));
    // A value the browser cannot send (not Latin-1): refused here, never sent.
    add("put_bad_header", HttpRequest::Put(base + "/echo-bad", "{}", {{"token", "caf\xe2\x82\xac"}}, 5));
    add("get_refused", HttpRequest::Get(refused + "/", 5));

    probe.released = HttpRequest::Get(base + "/endless", 30);
    probe.releaseAt = emscripten_get_now() + 1000;

    std::atexit([] { std::printf("probe exited\n"); });
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
