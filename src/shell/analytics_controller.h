#pragma once
// The game's door to analytics: counters kept as player statistics and reported as global
// properties, hard-currency spending, and the session start once the ads service is ready.
//
// Plain C++ for now: the app loop calls Update(deltaTime) once per frame; the start sequence
// waits in it for the ads service's initialised notice, then reports the play time every 5 s.
#include <cstdint>
#include <memory>
#include <string>

#include "shell/ads_service.h"
#include "shell/analytics_service.h"

namespace cv {

class AdsController;
class Player;

class AnalyticsController {
  public:
    static constexpr const char* Session = "session";
    static constexpr const char* AppLifetime = "player_lifetime";
    static constexpr float AppLifetimePeriod = 5.0f;

    // The controller, made on first use with the local service (analytics.sqlite3 in the data
    // folder); none once the application is quitting.
    static AnalyticsController* Instance();
    static AnalyticsController* Current();
    // Makes the controller with the given service; an existing controller is kept as it is.
    static AnalyticsController* Install(std::unique_ptr<AnalyticsService> service);
    static bool IsInstanced() { return Current() != nullptr; }
    // Forgets the controller and takes it out of the economy's counters (tests).
    static void ResetInstance();

    ~AnalyticsController();
    AnalyticsController(const AnalyticsController&) = delete;
    AnalyticsController& operator=(const AnalyticsController&) = delete;

    // Adds to the player's statistic and reports its new total.
    void Add(const std::string& propertyName, int value);
    void SetProperty(const std::string& propertyName, const AnalyticsValue& value);
    // Gems spent on `item` ("shop", "build_time_skip").
    void SpendHard(int amount, const std::string& item);
    // A line of this controller in the log: "AnalyticsController: message".
    void Log(const std::string& message);

    void Update(float deltaTime);

    bool IsStarted() const { return started; }
    AnalyticsService& Service() const { return *service; }

  private:
    explicit AnalyticsController(std::unique_ptr<AnalyticsService> service);
    cv::Player* CurrentPlayer();
    void StartSession();
    void UpdateLifetime();

    std::unique_ptr<AnalyticsService> service;
    AdsController* ads = nullptr;
    cv::Player* player = nullptr;
    bool isSdkInitialized = false;
    bool started = false;
    double sinceLifetime = 0.0;
    RewardedVideoService::Handle initialisedHandle = 0;
    std::uint64_t adsSerial = 0;
};

}  // namespace cv
