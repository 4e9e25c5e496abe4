// The ads and analytics controllers left alive to the very end of the process (no quit notice):
// whichever of their statics goes first, the other's destructor must not touch it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/log.h"
#include "shell/ads_controller.h"
#include "shell/ads_test_doubles.h"
#include "shell/analytics_controller.h"
#include "shell/singleton_utility.h"

namespace cv {
namespace {

// Runs in a child process, which ends through the static destructors.
[[noreturn]] void LiveToTheEnd(bool analyticsFirst) {
    Log::SetEcho(false);
    SingletonUtility::Reset();
    if (analyticsFirst) {
        // Made first, its static outlives the ads controller's one, which it makes on the way.
        AnalyticsController::Install(std::make_unique<test::FakeAnalyticsService>());
    } else {
        AdsController::Install(std::make_unique<test::FakeVideoService>());
        AnalyticsController::Install(std::make_unique<test::FakeAnalyticsService>());
    }
    if (AdsController::Current() == nullptr || AnalyticsController::Current() == nullptr) std::_Exit(3);
    std::exit(0);
}

TEST(ServiceTeardownTest, EitherControllerMayGoFirstAtTheEndOfTheProcess) {
#if !GTEST_HAS_DEATH_TEST
    GTEST_SKIP() << "no child processes on this platform";
#else
    EXPECT_EXIT(LiveToTheEnd(true), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(LiveToTheEnd(false), ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
}  // namespace cv
