/*
 * Turns game counters into player statistics and forwards their totals to one AnalyticsService.
 * Install makes the single controller and hooks it into GameContext, so the economy's calls reach
 * Add, SetProperty and the service. Update waits until the ads service has reported itself
 * initialised and a player exists, starts the session once, and from then on reports play time in
 * fixed periods. The totals live in the player's statistics; the controller itself keeps only its
 * timer and start flags.
 */
#include "shell/analytics_controller.h"

#include <cmath>

#include "common/log.h"
#include "economy/game_context.h"
#include "economy/player.h"
#include "persistence/data_directory.h"
#include "persistence/save_controller.h"
#include "shell/ads_controller.h"
#include "shell/analytics_local_service.h"
#include "shell/singleton_utility.h"

namespace cv {
namespace {

// Keeping the owner inside a function builds it on first use, whatever order the statics of
// different files are initialised in.
std::unique_ptr<AnalyticsController>& Slot() {
    static std::unique_ptr<AnalyticsController> instance;
    return instance;
}

// As for the ads controller: a pointer that outlives every static, for Current().
AnalyticsController* live = nullptr;

constexpr std::int64_t SecondsPerDay = 86400;

}  // namespace

AnalyticsController* AnalyticsController::Instance() {
    if (AnalyticsController* live = Current()) return live;
    if (SingletonUtility::IsApplicationQuit) return nullptr;
    // An empty data folder is handed on as an empty path, which the local service accepts: it then
    // runs without a database.
    const auto dir = DataDirectory();
    AnalyticsController* made = Install(
        std::make_unique<LocalAnalyticsService>(dir.empty() ? dir : dir / LocalAnalyticsService::FileName));
    cv::Log::Info("AnalyticsController instanced from scratch.");
    return made;
}

AnalyticsController* AnalyticsController::Current() {
    return live;
}

AnalyticsController* AnalyticsController::Install(std::unique_ptr<AnalyticsService> service) {
    auto& slot = Slot();
    // An existing controller wins and the new service is discarded. While quitting, or with a null
    // service, the caller gets what the slot holds, which may be null.
    if (slot || SingletonUtility::IsApplicationQuit || !service) return slot.get();
    slot.reset(new AnalyticsController(std::move(service)));
    // The economy's counters ("m_lvls_upgraded" ...) go through Add from now on.
    GameContext::SetAnalytics([](const std::string& name, int value) {
        // The hooks ask Current() on each call instead of capturing a pointer, so a call that
        // comes after the controller is gone does nothing.
        if (AnalyticsController* current = Current()) current->Add(name, value);
    });
    GameContext::SetAnalyticsProperty([](const std::string& name, int value) {
        if (AnalyticsController* current = Current()) current->SetProperty(name, value);
    });
    GameContext::SetFeatureUnlocked([](const std::string& featureType, const std::string& featureName) {
        if (AnalyticsController* current = Current()) current->Service().FeatureUnlocked(featureType, featureName);
    });
    return slot.get();
}

void AnalyticsController::ResetInstance() {
    if (Slot()) {
        GameContext::SetAnalytics(nullptr);
        GameContext::SetAnalyticsProperty(nullptr);
        GameContext::SetFeatureUnlocked(nullptr);
    }
    Slot().reset();
}

AnalyticsController::AnalyticsController(std::unique_ptr<AnalyticsService> service)
    : service(std::move(service)) {
    live = this;
    ads = AdsController::Instance();
    player = CurrentPlayer();
    if (ads) {
        // The serial identifies this very ads controller; a later one could sit at the same
        // address, so the destructor compares serials before unsubscribing.
        adsSerial = ads->Serial();
        initialisedHandle = ads->SubscribeInitialised([this] { isSdkInitialized = true; });
    }
}

AnalyticsController::~AnalyticsController() {
    if (live == this) live = nullptr;
    // Only the very controller subscribed to is told; when it went first (its notice went with
    // it), nothing of it is touched. Current() never reads a destroyed static.
    AdsController* current = AdsController::Current();
    if (ads != nullptr && current != nullptr && current->Serial() == adsSerial)
        current->UnsubscribeInitialised(initialisedHandle);
}

Player* AnalyticsController::CurrentPlayer() {
    // Asked each time: a connector may hand the save controller a newer player during the run.
    SaveController* save = SaveController::Instance();
    player = save ? save->Player() : nullptr;
    return player;
}

void AnalyticsController::Add(const std::string& propertyName, int value) {
    Player* p = CurrentPlayer();
    if (!p) return;
    const float total = p->Stat(propertyName, static_cast<float>(value));
    SetProperty(propertyName, total);
}

void AnalyticsController::SetProperty(const std::string& propertyName, const AnalyticsValue& value) {
    service->SetGlobalProperty(propertyName, value);
    cv::Log::Info(propertyName + " = " + AnalyticsValueText(value) + " is not logged actually");
}

// SpendHard(20, "shop") adds 1 to m_shop_count, 20 to m_shop_spend and 20 to
// player_money_hard_spend. It takes no gems itself, so the balance sent is whatever the wallet
// holds at the time of the call.
void AnalyticsController::SpendHard(int amount, const std::string& item) {
    Add("m_" + item + "_count", 1);
    Add("m_" + item + "_spend", amount);
    Add("player_money_hard_spend", amount);
    Player* p = CurrentPlayer();
    if (!p) return;
    const float gems = p->Wallet.Get("gem");
    // Cut towards zero, kept inside the range of the service's integer.
    const float clamped = std::fmax(std::fmin(gems, 2147483520.0f), -2147483520.0f);
    // The test looks at gems because fmin drops a NaN and would turn it into the upper limit. The
    // limits are the largest floats inside int's range; converting a float beyond it is undefined.
    service->SetHardCurrency(std::isnan(gems) ? 0 : static_cast<int>(clamped));
}

void AnalyticsController::Log(const std::string& message) {
    cv::Log::Info("AnalyticsController: " + message);
}

void AnalyticsController::Update(float deltaTime) {
    if (!started) {
        // The start waits, frame by frame, for the ads service and for a loaded player.
        if (!isSdkInitialized || !CurrentPlayer()) return;
        StartSession();
        return;
    }
    // Written as a negation so that NaN is turned away too; once added, it would stay in the sum
    // for good.
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return;
    sinceLifetime += deltaTime;
    if (sinceLifetime < AppLifetimePeriod) return;
    // Keeps the remainder, so periods don't drift. A single 12 s frame from zero reports one
    // period and leaves 2 s.
    sinceLifetime = std::fmod(sinceLifetime, static_cast<double>(AppLifetimePeriod));
    UpdateLifetime();
}

void AnalyticsController::StartSession() {
    started = true;
    // Update has just refreshed this pointer through CurrentPlayer and found it set; calling this
    // from elsewhere needs the same check.
    Player& p = *player;
    // Zero stands for "not set yet". It is filled before UpdateLifetime, which counts days from
    // it.
    if (p.FirstSaveTimestamp == 0) p.FirstSaveTimestamp = SaveController::GetTimestamp();
    const int session = static_cast<int>(p.Stat(Session, 1.0f));
    // Set before GameStart, so the session number is already among the global properties when the
    // event is recorded.
    SetProperty(Session, session);
    service->GameStart();
    cv::Log::Info("Session #" + std::to_string(session) + " is started");
    sinceLifetime = 0.0;
    UpdateLifetime();
}

void AnalyticsController::UpdateLifetime() {
    Player* p = CurrentPlayer();
    if (!p) return;
    SetProperty(AppLifetime, p->Stat(AppLifetime, AppLifetimePeriod));
    const std::int64_t days = (SaveController::GetTimestamp() - p->FirstSaveTimestamp) / SecondsPerDay;
    SetProperty("playing_days", static_cast<int>(days));
}

}  // namespace cv
