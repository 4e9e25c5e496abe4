#pragma once
// A server on 127.0.0.1 that answers every request with a whole HTTP answer sent one byte at a
// time, a pause between bytes: the status line and headers trickle in as slowly as the body,
// so no single read of a client ever waits long, yet the answer takes minutes to arrive.
//
//   SlowHttpServer server("key\tEnglish\n", std::chrono::seconds(1));
//   auto request = HttpRequest::Get(server.Url("/table.tsv"), 2);
//
// It counts the connections it accepted and those still open; a connection ends when the client
// hangs up, when the whole answer is out, or when the server stops. The destructor stops and
// joins everything without sitting out the pauses.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace cv::test {

class SlowHttpServer {
  public:
    SlowHttpServer(std::string body, std::chrono::milliseconds pause,
                   std::string contentType = "text/tab-separated-values")
        : answer("HTTP/1.1 200 OK\r\nContent-Type: " + contentType +
                 "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body),
          pause(pause) {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listener < 0) throw std::runtime_error("SlowHttpServer: no socket");
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(addr);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
            ::listen(listener, 128) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
            ::close(listener);
            throw std::runtime_error("SlowHttpServer: cannot listen on 127.0.0.1");
        }
        port = ntohs(addr.sin_port);
        acceptor = std::thread([this] { AcceptLoop(); });
    }
    ~SlowHttpServer() { Stop(); }
    SlowHttpServer(const SlowHttpServer&) = delete;
    SlowHttpServer& operator=(const SlowHttpServer&) = delete;

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    int Port() const { return port; }
    // Connections accepted so far, and those not ended yet.
    int Connections() const { return accepted.load(); }
    int Open() const { return open.load(); }
    // The length of the whole answer, status line and headers included.
    std::size_t AnswerBytes() const { return answer.size(); }

    // Waits, up to `bound`, until every connection has ended; true when they all did.
    bool WaitAllClosed(std::chrono::milliseconds bound) const {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (open.load() > 0 && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return open.load() == 0;
    }

    void Stop() {
        {
            std::lock_guard lock(mutex);
            if (stopping) return;
            stopping = true;
        }
        wake.notify_all();
        if (acceptor.joinable()) acceptor.join();
        ::close(listener);
        for (std::thread& t : connections) t.join();
    }

  private:
    bool Stopping() {
        std::lock_guard lock(mutex);
        return stopping;
    }

    // Sleeps for the pause, or less when the server stops; false when it stops.
    bool Pause() {
        std::unique_lock lock(mutex);
        return !wake.wait_for(lock, pause, [this] { return stopping; });
    }

    void AcceptLoop() {
        while (!Stopping()) {
            pollfd ready{listener, POLLIN, 0};
            if (::poll(&ready, 1, 10) <= 0) continue;
            const int client = ::accept(listener, nullptr, nullptr);
            if (client < 0) continue;
            ++accepted;
            ++open;
            connections.emplace_back([this, client] {
                Serve(client);
                ::close(client);
                --open;
            });
        }
    }

    // True while the client keeps its end open; reads (and drops) whatever it sent.
    static bool ClientStillThere(int client) {
        pollfd state{client, POLLIN | POLLRDHUP, 0};
        if (::poll(&state, 1, 0) <= 0) return true;
        if (state.revents & (POLLRDHUP | POLLHUP | POLLERR)) return false;
        char buffer[4096];
        const ssize_t got = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
        return got > 0 || (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
    }

    void Serve(int client) {
        for (char byte : answer) {
            if (!ClientStillThere(client)) return;
            if (::send(client, &byte, 1, MSG_NOSIGNAL) != 1) return;
            if (!Pause()) return;
        }
    }

    const std::string answer;
    const std::chrono::milliseconds pause;
    int listener = -1;
    int port = 0;
    std::thread acceptor;
    std::list<std::thread> connections;  // touched by the acceptor only, then joined by Stop()
    std::atomic<int> accepted{0};
    std::atomic<int> open{0};
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
};

}  // namespace cv::test
