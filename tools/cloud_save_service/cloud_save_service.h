#pragma once
// A reference cloud-save service for development: it answers the game's PUT requests "/auth",
// "/save/load" and "/save/save" with JSON and keeps users and slots in a CloudSaveStore.
//
// Every request must carry the header "token": SHA-256 over the salt followed by exactly the
// body bytes, as 64 lower-case hex digits; anything else is refused with 403 before the body is
// read. Bodies over MaxBodyBytes get 413, bodies that are not the expected JSON 400, requests
// for a uuid the service does not know 404. Errors answer {"error": "..."}; the salt and the
// tokens are never logged.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

#include "cloud_save_store.h"

namespace httplib {
class Server;
}

namespace cv::cloud_service {

struct ServiceAnswer {
    int Status = 200;
    std::string Body;  // JSON
};

class CloudSaveService {
  public:
    static constexpr std::size_t MaxBodyBytes = 1024 * 1024;
    static constexpr std::size_t MaxIdLength = 256;

    // The salt must be a valid one (see CloudSettings::IsValidSalt); the store must be open and
    // outlive the service.
    CloudSaveService(std::string salt, CloudSaveStore& store) : salt(std::move(salt)), store(store) {}

    // One request: the path ("/auth", ...), the body and the "token" header. Safe from several
    // threads (requests are handled one at a time).
    ServiceAnswer Handle(std::string_view path, std::string_view body, std::string_view token);

    // Registers the three PUT paths and the body limit on the server.
    void Mount(httplib::Server& server);

  private:
    ServiceAnswer Auth(std::string_view body);
    ServiceAnswer Load(std::string_view body);
    ServiceAnswer Store(std::string_view body);

    std::string salt;
    CloudSaveStore& store;
    std::mutex mutex;
};

}  // namespace cv::cloud_service
