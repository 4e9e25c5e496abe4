#pragma once
// A real HTTP server on 127.0.0.1 for tests that talk to the network code:
//
//   LocalHttpServer server;
//   server.Get("/table.tsv", [](const httplib::Request&, httplib::Response& res) {
//       res.set_content("key\ten\n", "text/tab-separated-values");
//   });
//   server.Start();
//   auto request = HttpRequest::Get(server.Url("/table.tsv"), 1);
//
// Handlers are registered before Start(). The server picks a free port, answers on its own
// threads and is stopped and joined by the destructor. Requests() counts every request that
// reached it (any path, any method), so tests can also prove that nothing was sent.
// A handler that must answer late waits with WaitOrStop() so that tearing the server down
// does not have to sit out the delay.
//
// LocalHttpServer(SelfSignedCert(), SelfSignedKey()) serves https with a certificate that no
// client trusts (for checking that certificates are verified).
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

namespace cv::test {

class LocalHttpServer {
  public:
    using Handler = httplib::Server::Handler;

    LocalHttpServer() : owned(std::make_unique<httplib::Server>()), server(*owned) { Setup(); }
    // https with the given PEM certificate and private key.
    LocalHttpServer(const std::string& certFile, const std::string& keyFile)
        : owned(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())),
          server(*owned),
          secure(true) {
        if (!server.is_valid()) throw std::runtime_error("LocalHttpServer: cannot load " + certFile);
        Setup();
    }
    ~LocalHttpServer() { Stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    LocalHttpServer& Get(const std::string& pattern, Handler handler) {
        server.Get(pattern, std::move(handler));
        return *this;
    }
    LocalHttpServer& Put(const std::string& pattern, Handler handler) {
        server.Put(pattern, std::move(handler));
        return *this;
    }
    LocalHttpServer& Post(const std::string& pattern, Handler handler) {
        server.Post(pattern, std::move(handler));
        return *this;
    }
    // Direct access for anything else httplib offers (set before Start()).
    httplib::Server& Raw() { return server; }

    // Binds to a free port and starts answering; returns once the server is listening.
    void Start() {
        port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0) throw std::runtime_error("LocalHttpServer: cannot bind to 127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() is ignored until the listen loop runs, so the destructor could hang without this.
        for (int i = 0; i < 5000 && !server.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!server.is_running()) throw std::runtime_error("LocalHttpServer: did not start listening");
    }

    // Wakes handlers waiting in WaitOrStop(), then stops and joins. Safe to call twice.
    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable()) {
            server.stop();
            thread.join();
        }
    }

    int Port() const { return port; }
    std::string Url(const std::string& path) const {
        return (secure ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port) + path;
    }
    int Requests() const { return requests.load(); }

    // For handlers: waits for the duration, or less when the server is being stopped.
    // Returns false when it was cut short.
    bool WaitOrStop(std::chrono::milliseconds duration) {
        std::unique_lock lock(mutex);
        return !wake.wait_for(lock, duration, [this] { return stopping; });
    }

  private:
    void Setup() {
        // Short keep-alive so that a client that holds its connection open cannot delay Stop().
        server.set_keep_alive_timeout(1);
        server.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            ++requests;
            return httplib::Server::HandlerResponse::Unhandled;
        });
    }

    std::unique_ptr<httplib::Server> owned;
    httplib::Server& server;
    bool secure = false;
    std::thread thread;
    int port = 0;
    std::atomic<int> requests{0};
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
};

// A self-signed certificate for 127.0.0.1 and its key, next to this header.
inline std::string SelfSignedCert() {
    return std::string(CAT_VILLAGE_TEST_DIR) + "/support/self_signed_cert.pem";
}
inline std::string SelfSignedKey() {
    return std::string(CAT_VILLAGE_TEST_DIR) + "/support/self_signed_key.pem";
}

// A port on 127.0.0.1 that nothing listens on: bound (never listened on) to learn a free
// number, then closed, so connecting to it is refused.
inline int UnusedLocalPort() {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0) throw std::runtime_error("UnusedLocalPort: no socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t length = sizeof(addr);
    const bool ok = ::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
                    ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &length) == 0;
    ::close(sock);
    if (!ok) throw std::runtime_error("UnusedLocalPort: cannot bind");
    return ntohs(addr.sin_port);
}

}  // namespace cv::test
