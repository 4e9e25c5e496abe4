#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "support/local_http_server.h"

namespace cv {
namespace {

using namespace std::chrono_literals;

// Polls like the main loop does, with a short real pause because a real server must answer.
// Gives up (and fails the calling test) after a generous bound so that a hang cannot stall CI.
bool WaitDone(const HttpRequest& request) {
    for (int i = 0; i < 3000 && !request.IsDone(); ++i) std::this_thread::sleep_for(5ms);
    return request.IsDone();
}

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
    EXPECT_EQ(request->Error(), "Cannot connect to 127.0.0.1:" + std::to_string(port));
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
    EXPECT_NE(request->Error().find("timed out"), std::string::npos) << request->Error();
}

struct BadUrlCase {
    const char* url;
    const char* error;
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
    EXPECT_EQ(request->Error(),
              "The certificate of 127.0.0.1:" + std::to_string(server.Port()) + " is not trusted");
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

// The server streams an endless answer, so only a client that hangs up ever ends it.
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
    server.Get("/quick", [](const httplib::Request&, httplib::Response& res) { res.body = "ok"; });
    server.Start();

    {
        const auto request = HttpRequest::Get(server.Url("/endless"), 5);
        for (int i = 0; i < 3000 && !streaming; ++i) std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(streaming);
        EXPECT_FALSE(request->IsDone());
    }  // released while the answer is still coming

    for (int i = 0; i < 3000 && !clientGone; ++i) std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(clientGone);

    // Other requests are unaffected.
    const auto next = HttpRequest::Get(server.Url("/quick"), 1);
    ASSERT_TRUE(WaitDone(*next));
    EXPECT_EQ(next->Body(), "ok");
}

}  // namespace
}  // namespace cv
