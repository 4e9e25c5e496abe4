// Arbitrary bytes as a cloud-save service's answer: the first byte picks the status, the rest is
// the body. The readers of the "auth" and "save" answers must never crash or throw, must refuse
// every status but 200, and whatever they accept must keep the promises their callers rely on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/log.h"
#include "persistence/cloud/baas_requests.h"
#include "persistence/cloud/user.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

int StatusFrom(std::uint8_t byte) {
    switch (byte % 8) {
        case 0:
            return 0;  // no answer
        case 1:
            return 500;
        case 2:
            return 404;
        case 3:
            return 201;
        default:
            return 200;
    }
}

void CheckSlots(const cv::SaveList& saves) {
    Check(!saves.empty() && saves.size() <= cv::BaseRequest::MaxSlots);
    for (const auto& slot : saves) {
        if (!slot) continue;
        const cv::Save save = cv::Save::FromJson(*slot);
        Check(save.Slot == slot->slot && save.Data == slot->data);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cv::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int status = StatusFrom(data[0]);
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);

    const auto auth = cv::AuthRequest::ReadAnswer(status, body);
    if (auth) {
        Check(status == 200);
        if (auth->user) Check(auth->user->uuid && !auth->user->uuid->empty());
        if (auth->saves) CheckSlots(*auth->saves);
        cv::User user;
        user.SetId(cv::User::UserIdType::Uuid, "before");
        const bool updated = user.UpdateFromJson(auth->user);
        Check(updated == auth->user.has_value());
        Check(!user.UserIds.empty() && user.UserIds.front().first == cv::User::UserIdType::Uuid);
        for (const auto& [type, id] : user.UserIds) Check(!id.empty());
    }
    const auto saves = cv::SaveRequest::ReadAnswer(status, body);
    if (saves) {
        Check(status == 200);
        CheckSlots(*saves);
    }

    const std::string logged = cv::BaseRequest::LoggableText(body);
    Check(logged.size() <= cv::BaseRequest::MaxLoggedAnswer + 40);
    for (const char c : logged) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    cv::Save::ParseTime(body);
    return 0;
}
