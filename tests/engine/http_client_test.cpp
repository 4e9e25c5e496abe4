#include "engine/net/http_client.h"
#include "engine/net/http_response_headers.h"
#include "engine/net/http_url.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The tests that need a server on this machine are desktop-only: the web build's tests run under
// node, whose wasm has neither sockets nor threads. The browser's fetch transport is tested in a
// real browser instead (tests/web/http_fetch.test.mjs).
#ifndef __EMSCRIPTEN__
#include "support/local_http_server.h"
#include "support/slow_http_server.h"
#endif

namespace cv {
namespace {

using namespace std::chrono_literals;

// Polls like the main loop does, with a short real pause because a real server must answer.
// Gives up (and fails the calling test) after a generous bound so that a hang cannot stall CI.
bool WaitDone(const HttpRequest& request) {
    for (int i = 0; i < 3000 && !request.IsDone(); ++i) std::this_thread::sleep_for(5ms);
    return request.IsDone();
}

struct BadUrlCase {
    const char* url;
    const char* error;
};

// Restores the client's test settings however the test ends.
struct TestSettings {
    ~TestSettings() {
        HttpRequest::SetAnswerLimitForTesting(0);
        HttpRequest::SetTrustedCertificatesForTesting("");
        HttpRequest::SetTimeoutLimitForTesting(0);
    }
};

TEST(HttpClientTest, BadAddressesFailAtOnceWithAReason) {
    const BadUrlCase cases[] = {
        {"", "The address is empty"},
        {"   ", "The address is empty"},
        {"example.org/table.tsv", "The address has no scheme (expected http:// or https://)"},
        {"://example.org/", "The address has no scheme (expected http:// or https://)"},
        {"ftp://example.org/table.tsv", "Unsupported scheme \"ftp\" (only http and https)"},
        {"file:///etc/passwd", "Unsupported scheme \"file\" (only http and https)"},
        {"http:///path", "The address has no host"},
        {"http://:80/", "The address has no host"},
        {"http://example.org:0/", "The address has an invalid port"},
        {"http://example.org:65536/", "The address has an invalid port"},
        {"http://example.org:8x/", "The address has an invalid port"},
        {"http://example.org:/", "The address has an invalid port"},
        {"http://[::1/", "The address has an unclosed IPv6 host"},
        {"http://user:pw@example.org/", "User names in addresses are not supported"},
        {"http://example.org/a b", "The address contains spaces or control characters"},
        {"http://example.org/a\r\nHost: evil", "The address contains spaces or control characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto request = HttpRequest::Get(c.url, 1);
        ASSERT_TRUE(WaitDone(*request));
        EXPECT_TRUE(request->IsNetworkError());
        EXPECT_FALSE(request->IsHttpError());
        EXPECT_EQ(request->Error(), c.error);
        EXPECT_EQ(request->Url(), c.url);
    }
}

TEST(HttpUrlTest, LoggedAddressesLoseTheirUserNameAndPassword) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://player:s3cret@saves.example.org/api", "https://saves.example.org/api"},
        {"https://player@saves.example.org:8443/", "https://saves.example.org:8443/"},
        // A pasted password with characters it should have escaped.
        {"https://player:s3/cr?e#t@saves.example.org/api", "https://saves.example.org/api"},
        {"player:s3cret@saves.example.org/api", "saves.example.org/api"},
        {"https://saves.example.org/api?sheet=1", "https://saves.example.org/api?sheet=1"},
        {"", ""},
    };
    for (const auto& [url, logged] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(HttpUrl::WithoutUserInfo(url), logged);
    }
}

// A header that could end its line early, or that no browser would send, is refused before
// anything goes out: the error is the client's own refusal, never a transport's.
TEST(HttpClientTest, MalformedHeadersAreRefusedBeforeSending) {
    const std::string refusal = "Refused a request header with a malformed name or a line break in its value";
    struct HeaderCase {
        std::string name;
        std::string value;
        bool refused;
    };
    const HeaderCase cases[] = {
        {"token", "a\r\nX-Injected: 1", true},
        {"token", "a\nb", true},
        {"token", std::string("a\0b", 3), true},
        {"", "value", true},
        {"to ken", "value", true},
        {"token:", "value", true},
        {"tok(en)", "value", true},
        {"t\xc3\xa9", "value", true},
        // Every character a token may hold, and a value with blanks and a colon.
        {"X-Cat_Village.v2!#$%&'*+^`|~", "a b: c", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name) + " = " + testing::PrintToString(c.value));
        const auto request = HttpRequest::Put("http://127.0.0.1:9/save", "{}",
                                              {{"Content-Type", "application/json"}, {c.name, c.value}}, 1);
        if (c.refused) {
            ASSERT_TRUE(request->IsDone());  // at once: nothing was started
            EXPECT_TRUE(request->IsNetworkError());
            EXPECT_EQ(request->Error(), refusal);
        } else {
            ASSERT_TRUE(WaitDone(*request));
            EXPECT_NE(request->Error(), refusal);
        }
    }
}

TEST(HttpResponseHeadersTest, FindsAHeaderInAnyCaseWithoutItsBlanks) {
    // As a browser hands them over, plus the forms a server may send.
    const std::string block =
        "content-type: text/csv; charset=utf-8\r\n"
        "X-Empty:\r\n"
        "set-cookie: a=1\r\n"
        "Set-Cookie: \t b=2 \r\n"
        "bare-lf: yes\n"
        "a line without a colon\r\n"
        "content-language: en";
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"Content-Type", "text/csv; charset=utf-8"},
        {"CONTENT-TYPE", "text/csv; charset=utf-8"},
        {"x-empty", ""},
        {"Set-Cookie", "a=1, b=2"},
        {"bare-lf", "yes"},
        {"content-language", "en"},  // the last line, without a line end
        {"content", std::nullopt},   // a name's beginning is not the name
        {"content-length", std::nullopt},
        {"a line without a colon", std::nullopt},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FindResponseHeader(block, name), value);
    }
    EXPECT_EQ(FindResponseHeader("", "Content-Type"), std::nullopt);
}

#ifdef __EMSCRIPTEN__
// Under node there is no browser to send with: a request still ends, at once, with a reason,
// instead of an exception thrown from deep inside the page's script.
TEST(HttpClientTest, WithoutABrowserARequestFailsWithAReason) {
    const auto request = HttpRequest::Get("http://127.0.0.1:9/table.tsv", 1);
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_EQ(request->Status(), 0);
    EXPECT_EQ(request->Error(), "Cannot send requests here (no XMLHttpRequest)");
}
#endif

#ifndef __EMSCRIPTEN__

TEST(HttpClientTest, GetReportsStatusBodyAndContentType) {
    test::LocalHttpServer server;
    server.Get("/table.tsv", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("key\ten\n", "text/tab-separated-values; charset=utf-8");
    });
    server.Start();

    const auto request = HttpRequest::Get(server.Url("/table.tsv?sheet=1"), 1);
    EXPECT_EQ(request->Method(), "GET");
    EXPECT_EQ(request->Url(), server.Url("/table.tsv?sheet=1"));
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_FALSE(request->IsNetworkError());
    EXPECT_FALSE(request->IsHttpError());
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Body(), "key\ten\n");
    EXPECT_EQ(request->ContentType(), "text/tab-separated-values; charset=utf-8");
}

TEST(HttpClientTest, AnswerWithoutContentTypeReportsNone) {
    test::LocalHttpServer server;
    // The server library labels any non-empty body, so only an empty answer goes out unlabelled.
    server.Get("/bare", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    server.Start();

    const auto request = HttpRequest::Get(server.Url("/bare"), 1);
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Body(), "");
    EXPECT_FALSE(request->ContentType().has_value());
}

TEST(HttpClientTest, ErrorStatusIsAnHttpErrorThatKeepsTheAnswer) {
    test::LocalHttpServer server;
    server.Get("/gone", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such table", "text/plain");
    });
    server.Start();

    const auto request = HttpRequest::Get(server.Url("/gone"), 1);
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_TRUE(request->IsHttpError());
    EXPECT_FALSE(request->IsNetworkError());
    EXPECT_EQ(request->Status(), 404);
    EXPECT_EQ(request->Error(), "HTTP 404 Not Found");
    EXPECT_EQ(request->Body(), "no such table");
}

TEST(HttpClientTest, RedirectIsFollowed) {
    test::LocalHttpServer server;
    server.Get("/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/new"); });
    server.Get("/new",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("moved", "text/csv"); });
    server.Start();

    const auto request = HttpRequest::Get(server.Url("/old"), 1);
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Body(), "moved");
}

TEST(HttpClientTest, PutAnsweredWithARedirectIsNotFollowed) {
    test::LocalHttpServer elsewhere;
    elsewhere.Put("/save/save", [](const httplib::Request&, httplib::Response& res) { res.body = "{}"; });
    elsewhere.Start();
    test::LocalHttpServer server;
    server.Put("/save/save", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(elsewhere.Url("/save/save"), 307);
    });
    server.Start();

    const auto request =
        HttpRequest::Put(server.Url("/save/save"), "{\"data\":\"abc\"}", {{"token", "t-42"}}, 1);
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_TRUE(request->IsHttpError());
    EXPECT_FALSE(request->IsNetworkError());
    EXPECT_EQ(request->Status(), 307);
    EXPECT_EQ(request->Error(), "HTTP 307 Temporary Redirect");
    EXPECT_EQ(elsewhere.Requests(), 0);
}

// "/hop/N" redirects N times before it answers, alternating between an absolute address on
// the other server and an absolute path on the same one.
void ServeRedirectChain(test::LocalHttpServer& server, const test::LocalHttpServer& other) {
    server.Get(R"(/hop/(\d+))", [&other](const httplib::Request& req, httplib::Response& res) {
        const int left = std::stoi(req.matches[1]);
        const std::string next = "/hop/" + std::to_string(left - 1);
        if (left == 0) {
            res.set_content("arrived", "text/plain");
        } else if (left % 2 == 0) {
            res.set_redirect(other.Url(next), 302);
        } else {
            res.set_redirect(next, 301);
        }
    });
}

TEST(HttpClientTest, GetFollowsAtMostFiveRedirects) {
    test::LocalHttpServer first;
    test::LocalHttpServer second;
    ServeRedirectChain(first, second);
    ServeRedirectChain(second, first);
    first.Start();
    second.Start();

    for (const int hops : {2, 5, 6}) {
        SCOPED_TRACE(hops);
        const int before = first.Requests() + second.Requests();
        const std::string url = first.Url("/hop/" + std::to_string(hops));
        const auto request = HttpRequest::Get(url, 1);
        ASSERT_TRUE(WaitDone(*request));
        EXPECT_EQ(request->Url(), url);
        const int sent = first.Requests() + second.Requests() - before;
        if (hops <= HttpRequest::MaxRedirects) {
            EXPECT_EQ(request->Status(), 200);
            EXPECT_EQ(request->Body(), "arrived");
            EXPECT_EQ(sent, hops + 1);
        } else {
            EXPECT_TRUE(request->IsNetworkError());
            EXPECT_EQ(request->Status(), 0);
            EXPECT_EQ(request->Error(), "Too many redirects");
            EXPECT_EQ(request->Body(), "");
            EXPECT_EQ(sent, HttpRequest::MaxRedirects + 1);  // the last redirect is not taken
        }
    }
}

TEST(HttpClientTest, HttpsRedirectStaysOnHttps) {
    TestSettings settings;
    HttpRequest::SetTrustedCertificatesForTesting(test::SelfSignedCert());
    test::LocalHttpServer plain;
    plain.Get("/table", [](const httplib::Request&, httplib::Response& res) { res.body = "plain rows"; });
    plain.Start();
    test::LocalHttpServer secure(test::SelfSignedCert(), test::SelfSignedKey());
    secure.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/table"); });
    secure.Get("/downgrade", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(plain.Url("/table"));
    });
    secure.Get("/table", [](const httplib::Request&, httplib::Response& res) { res.body = "secure rows"; });
    secure.Start();

    const auto moved = HttpRequest::Get(secure.Url("/moved"), 1);
    ASSERT_TRUE(WaitDone(*moved));
    EXPECT_EQ(moved->Error(), "");
    EXPECT_EQ(moved->Body(), "secure rows");

    const auto downgrade = HttpRequest::Get(secure.Url("/downgrade"), 1);
    ASSERT_TRUE(WaitDone(*downgrade));
    EXPECT_TRUE(downgrade->IsNetworkError());
    EXPECT_EQ(downgrade->Error(), "Refused a redirect from https to http");
    EXPECT_EQ(downgrade->Body(), "");
    EXPECT_EQ(plain.Requests(), 0);
}

TEST(HttpClientTest, RedirectToAnUnusableAddressIsRefused) {
    test::LocalHttpServer server;
    server.Get("/target", [](const httplib::Request&, httplib::Response& res) { res.body = "reached"; });
    const BadUrlCase cases[] = {
        {"target", "The address has no scheme (expected http:// or https://)"},
        {"//127.0.0.1/target", "The redirect leads to an address without a scheme"},
        {"ftp://127.0.0.1/target", "Unsupported scheme \"ftp\" (only http and https)"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        server.Get("/case" + std::to_string(i),
                   [location = cases[i].url](const httplib::Request&, httplib::Response& res) {
                       res.status = 302;
                       res.set_header("Location", location);
                   });
    }
    server.Start();

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].url);
        const auto request = HttpRequest::Get(server.Url("/case" + std::to_string(i)), 1);
        ASSERT_TRUE(WaitDone(*request));
        EXPECT_TRUE(request->IsNetworkError());
        EXPECT_EQ(request->Error(),
                  std::string("Refused a redirect to an unusable address: ") + cases[i].error);
    }
    EXPECT_EQ(server.Requests(), static_cast<int>(std::size(cases)));
}

TEST(HttpClientTest, PutSendsBodyAndHeaders) {
    std::mutex mutex;
    std::string body, contentType, token, contentTypes;
    test::LocalHttpServer server;
    server.Put("/save/save", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        body = req.body;
        contentType = req.get_header_value("Content-Type");
        contentTypes = std::to_string(req.get_header_value_count("Content-Type"));
        token = req.get_header_value("token");
        res.set_content("{\"ok\":true}", "application/json");
    });
    server.Start();

    const auto request = HttpRequest::Put(server.Url("/save/save"), "{\"data\":\"abc\"}",
                                          {{"content-type", "application/json"}, {"token", "t-42"}}, 1);
    EXPECT_EQ(request->Method(), "PUT");
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Body(), "{\"ok\":true}");
    std::lock_guard lock(mutex);
    EXPECT_EQ(body, "{\"data\":\"abc\"}");
    EXPECT_EQ(contentType, "application/json");
    EXPECT_EQ(contentTypes, "1");  // given once, sent once
    EXPECT_EQ(token, "t-42");
}

TEST(HttpClientTest, HeaderWithLineBreakIsRefusedWithoutSending) {
    test::LocalHttpServer server;
    server.Put("/auth", [](const httplib::Request&, httplib::Response& res) { res.body = "{}"; });
    server.Start();

    const auto request = HttpRequest::Put(server.Url("/auth"), "{}", {{"token", "a\r\nX-Injected: 1"}}, 1);
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_NE(request->Error(), "");
    EXPECT_EQ(server.Requests(), 0);
}

TEST(HttpClientTest, RefusedPortIsANetworkError) {
    const int port = test::UnusedLocalPort();
    const auto request = HttpRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/", 1);
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_FALSE(request->IsHttpError());
    EXPECT_EQ(request->Status(), 0);
    EXPECT_EQ(request->Error(), "Cannot connect to the server");
    EXPECT_EQ(request->Body(), "");
    EXPECT_FALSE(request->ContentType().has_value());
}

TEST(HttpClientTest, SlowServerTimesOutAsANetworkError) {
    test::LocalHttpServer server;
    server.Get("/slow", [&server](const httplib::Request&, httplib::Response& res) {
        server.WaitOrStop(2s);
        res.set_content("late", "text/plain");
    });
    server.Start();

    const auto request = HttpRequest::Get(server.Url("/slow"), 1);
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_EQ(request->Body(), "");
    EXPECT_EQ(request->Error(), "No complete answer within 1 s");
}

// The threads of this process, as the kernel counts them.
std::size_t ThreadCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

// Waits, within a generous bound, for the process to be back to at most `count` threads.
bool ThreadsBackTo(std::size_t count) {
    for (int i = 0; i < 3000 && ThreadCount() > count; ++i) std::this_thread::sleep_for(5ms);
    return ThreadCount() <= count;
}

// A server that sends a byte every second never lets one read wait long, so only a deadline on
// the whole request ends it: its full answer would take minutes, far past the bound of WaitDone.
TEST(HttpClientTest, TheTimeoutIsTheDeadlineOfTheWholeRequest) {
    test::SlowHttpServer server(std::string(200, 'x'), 1s);
    ASSERT_GT(server.AnswerBytes(), 200u);
    const std::size_t threadsBefore = ThreadCount();

    // Several at once, of both methods, as the table downloads and the cloud uploads are.
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < 6; ++i) {
        requests.push_back(i % 2 == 0 ? HttpRequest::Get(server.Url("/table.tsv"), 2)
                                      : HttpRequest::Put(server.Url("/save/save"), "{}",
                                                         {{"Content-Type", "application/json"}}, 2));
    }
    for (const auto& request : requests) {
        SCOPED_TRACE(request->Method());
        ASSERT_TRUE(WaitDone(*request));
        EXPECT_TRUE(request->IsNetworkError());
        EXPECT_EQ(request->Status(), 0);
        EXPECT_EQ(request->Error(), "No complete answer within 2 s");
        EXPECT_EQ(request->Body(), "");
    }
    EXPECT_EQ(server.Connections(), 6);

    // The client hung up on every connection while the requests are still held, and nothing of
    // theirs keeps running: no worker thread, no deadline watch.
    EXPECT_TRUE(server.WaitAllClosed(15s)) << server.Open() << " connections still open";
    EXPECT_TRUE(ThreadsBackTo(threadsBefore)) << ThreadCount() << " threads, " << threadsBefore << " before";
    requests.clear();
}

TEST(HttpClientTest, TheTestingTimeoutLimitShortensLongerDeadlinesOnly) {
    TestSettings settings;
    test::SlowHttpServer server(std::string(200, 'x'), 1s);
    HttpRequest::SetTimeoutLimitForTesting(1);
    const auto shortened = HttpRequest::Put(server.Url("/auth"), "{}", {}, 30);
    ASSERT_TRUE(WaitDone(*shortened));
    EXPECT_EQ(shortened->Error(), "No complete answer within 1 s");

    HttpRequest::SetTimeoutLimitForTesting(0);
    const auto restored = HttpRequest::Get(server.Url("/"), 2);
    ASSERT_TRUE(WaitDone(*restored));
    EXPECT_EQ(restored->Error(), "No complete answer within 2 s");
}

TEST(HttpClientTest, SchemeIsCaseInsensitiveAndPathDefaultsToRoot) {
    std::mutex mutex;
    std::string path;
    test::LocalHttpServer server;
    server.Get("/", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        path = req.path;
        res.body = "root";
    });
    server.Start();

    const auto request = HttpRequest::Get("HTTP://127.0.0.1:" + std::to_string(server.Port()) + "#top", 1);
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->Body(), "root");
    std::lock_guard lock(mutex);
    EXPECT_EQ(path, "/");
}

TEST(HttpClientTest, HttpsRefusesAnUntrustedCertificate) {
    test::LocalHttpServer server(test::SelfSignedCert(), test::SelfSignedKey());
    server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.body = "secret"; });
    server.Start();

    const auto request = HttpRequest::Get(server.Url("/"), 1);
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_EQ(request->Error(), "The certificate of the server is not trusted");
    EXPECT_EQ(request->Body(), "");
    EXPECT_EQ(server.Requests(), 0);
}

TEST(HttpClientTest, HttpsToAPlainServerIsANetworkError) {
    test::LocalHttpServer server;
    server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.body = "plain"; });
    server.Start();

    const auto request = HttpRequest::Get("https://127.0.0.1:" + std::to_string(server.Port()) + "/", 1);
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_EQ(request->Body(), "");
}

struct AnswerSizeCase {
    const char* name;
    std::size_t size;
    bool chunked;   // no declared length, so only counting the streamed bytes can stop it
    bool holdOpen;  // the stream never ends, so a client that waits for the end times out
};

TEST(HttpClientTest, AnswerOverTheLimitIsCutOff) {
    TestSettings settings;
    constexpr std::size_t Limit = std::size_t{1} << 20;
    HttpRequest::SetAnswerLimitForTesting(Limit);
    const AnswerSizeCase cases[] = {
        {"declared at the limit", Limit, false, false},
        {"declared over the limit", Limit + 1, false, false},
        {"streamed at the limit", Limit, true, false},
        {"streamed over the limit, never ending", Limit + 1, true, true},
    };
    test::LocalHttpServer server;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const AnswerSizeCase c = cases[i];
        server.Get(
            "/case" + std::to_string(i), [c, &server](const httplib::Request&, httplib::Response& res) {
                if (!c.chunked) {
                    res.set_content(std::string(c.size, 'x'), "application/octet-stream");
                    return;
                }
                res.set_chunked_content_provider(
                    "application/octet-stream", [c, &server](std::size_t offset, httplib::DataSink& sink) {
                        if (offset < c.size) {
                            const std::string piece(std::min<std::size_t>(c.size - offset, 4096), 'x');
                            return sink.write(piece.data(), piece.size());
                        }
                        if (c.holdOpen) return server.WaitOrStop(10ms);
                        sink.done();
                        return true;
                    });
            });
    }
    server.Start();

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto request = HttpRequest::Get(server.Url("/case" + std::to_string(i)), 1);
        ASSERT_TRUE(WaitDone(*request));
        if (cases[i].size <= Limit) {
            EXPECT_EQ(request->Error(), "");
            EXPECT_EQ(request->Body().size(), cases[i].size);
        } else {
            EXPECT_TRUE(request->IsNetworkError());
            EXPECT_EQ(request->Error(), "The answer is larger than 1 MiB");
            EXPECT_EQ(request->Body(), "");
        }
    }
}

// Only the length is announced and a first piece sent, so a client that reads on before
// refusing waits out its time-out instead.
TEST(HttpClientTest, AnswerDeclaredOverThirtyTwoMebibytesIsRefusedUnread) {
    test::LocalHttpServer server;
    server.Get("/huge", [&server](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(HttpRequest::MaxAnswerBytes + 1, "application/octet-stream",
                                 [&server](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset > 0) return server.WaitOrStop(10ms);
                                     const std::string piece(4096, 'x');
                                     return sink.write(piece.data(), piece.size());
                                 });
    });
    server.Start();

    const auto request = HttpRequest::Get(server.Url("/huge"), 1);
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_EQ(request->Error(), "The answer is larger than 32 MiB");
    EXPECT_EQ(request->Body(), "");
}

// The server streams an endless answer, so only a client that hangs up ever ends it; the
// redirected request shows that a later hop is cut as well as the first.
TEST(HttpClientTest, ReleasingARequestInFlightCutsItsConnection) {
    std::atomic<bool> streaming{false};
    std::atomic<bool> clientGone{false};
    test::LocalHttpServer server;
    server.Get("/endless", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [&](std::size_t, httplib::DataSink& sink) {
            streaming = true;
            if (!sink.is_writable() || !sink.write("row\n", 4)) {
                clientGone = true;
                return false;
            }
            return server.WaitOrStop(10ms);
        });
    });
    server.Get("/redirected",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/endless"); });
    server.Get("/quick", [](const httplib::Request&, httplib::Response& res) { res.body = "ok"; });
    server.Start();

    for (const char* path : {"/endless", "/redirected"}) {
        SCOPED_TRACE(path);
        streaming = false;
        clientGone = false;
        {
            const auto request = HttpRequest::Get(server.Url(path), 5);
            for (int i = 0; i < 3000 && !streaming; ++i) std::this_thread::sleep_for(1ms);
            ASSERT_TRUE(streaming);
            EXPECT_FALSE(request->IsDone());
        }  // released while the answer is still coming

        for (int i = 0; i < 3000 && !clientGone; ++i) std::this_thread::sleep_for(1ms);
        EXPECT_TRUE(clientGone);
    }

    // Other requests are unaffected.
    const auto next = HttpRequest::Get(server.Url("/quick"), 1);
    ASSERT_TRUE(WaitDone(*next));
    EXPECT_EQ(next->Body(), "ok");
}

#endif  // __EMSCRIPTEN__

}  // namespace
}  // namespace cv
