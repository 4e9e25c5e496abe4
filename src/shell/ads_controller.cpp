#include "shell/ads_controller.h"

#include "common/log.h"
#include "shell/ads_local_service.h"
#include "shell/ads_video_overlay.h"
#include "shell/singleton_utility.h"

namespace cv {
namespace {

std::unique_ptr<AdsController>& Slot() {
    static std::unique_ptr<AdsController> instance;
    return instance;
}

// The live controller, as a plain pointer that is never destroyed: Current() stays safe to ask
// from any destructor at the end of the process, whichever static went first.
AdsController* live = nullptr;
std::uint64_t lastSerial = 0;

}  // namespace

AdsController* AdsController::Instance() {
    if (AdsController* live = Current()) return live;
    if (SingletonUtility::IsApplicationQuit) return nullptr;
    AdsController* made = Install(std::make_unique<LocalRewardedVideoService>());
    Log::Info("AdsController instanced from scratch.");
    return made;
}

AdsController* AdsController::Current() {
    return live;
}

AdsController* AdsController::Install(std::unique_ptr<RewardedVideoService> service) {
    auto& slot = Slot();
    if (slot || SingletonUtility::IsApplicationQuit || !service) return slot.get();
    slot.reset(new AdsController(std::move(service)));
    return slot.get();
}

void AdsController::ResetInstance() {
    Slot().reset();
}

AdsController::AdsController(std::unique_ptr<RewardedVideoService> service)
    : service(std::move(service)), serial(++lastSerial) {
    live = this;
}

AdsController::~AdsController() {
    if (live == this) live = nullptr;
}

bool AdsController::IsRewardedVideoLoaded() const {
    return service->IsRewardedVideoReady();
}

void AdsController::ShowRewardedVideo(std::function<void()> onSuccess, std::function<void()> onFail,
                                      const std::string& context) {
    if (!IsRewardedVideoLoaded()) {
        if (onFail) onFail();
        return;
    }
    OnRewardedVideoWillShow(context);
    service->ShowRewardedVideo(context, std::move(onSuccess), std::move(onFail));
    // The local service has no screen of its own: a person watches its video on the overlay.
    auto* local = dynamic_cast<LocalRewardedVideoService*>(service.get());
    if (local != nullptr && local->IsShowing()) AdsVideoOverlay::Ensure();
}

RewardedVideoService::Handle AdsController::SubscribeInitialised(std::function<void()> listener) {
    return service->SubscribeInitialised(std::move(listener));
}

void AdsController::UnsubscribeInitialised(RewardedVideoService::Handle handle) {
    service->UnsubscribeInitialised(handle);
}

void AdsController::Update(float deltaTime) {
    service->Update(deltaTime);
}

bool RewardedVideoReady() {
    const AdsController* ads = AdsController::Instance();
    return ads != nullptr && ads->IsRewardedVideoLoaded();
}

}  // namespace cv
