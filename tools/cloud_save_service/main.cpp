// cloud_save_service: the reference cloud-save service, for trying the cloud connector locally.
// It listens on 127.0.0.1 only; stop it with Ctrl+C.
#include <httplib.h>
#include <signal.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "cloud_save_service.h"
#include "cloud_save_store.h"
#include "service_options.h"

int main(int argc, char** argv) {
    using namespace cv::cloud_service;
    std::string error;
    const auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "cloud_save_service: %s\n\n%s", error.c_str(), UsageText().c_str());
        return 2;
    }
    if (options->Help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    const auto salt = ReadSalt(*options, error);
    if (!salt) {
        std::fprintf(stderr, "cloud_save_service: %s\n", error.c_str());
        return 2;
    }
    CloudSaveStore store;
    if (!store.Open(options->Database, error)) {
        std::fprintf(stderr, "cloud_save_service: %s\n", error.c_str());
        return 1;
    }

    // Ctrl+C and SIGTERM are taken by a thread of their own: stopping the server is not safe
    // inside a signal handler. Blocked before any other thread starts, so they all inherit it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    CloudSaveService service(*salt, store);
    httplib::Server server;
    service.Mount(server);
    if (!server.bind_to_port("127.0.0.1", options->Port)) {
        std::fprintf(stderr, "cloud_save_service: cannot listen on 127.0.0.1:%d\n", options->Port);
        return 1;
    }
    std::thread stopper([&server, &stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        server.stop();
    });
    std::printf("cloud_save_service: listening on http://127.0.0.1:%d (database %s)\n", options->Port,
                options->Database.string().c_str());
    std::fflush(stdout);
    const bool ok = server.listen_after_bind();
    // The listen loop can also end on its own; wake the stopper so it can be joined.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return ok ? 0 : 1;
}
