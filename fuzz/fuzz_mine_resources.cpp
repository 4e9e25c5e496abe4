// Feeds arbitrary text to the mine tables' loader: it must never crash, it hands out tables
// exactly when it reported no error, and tables it hands out let every draw of a new cell find
// an entry (the walks are monotone, so the largest draw is the one that could miss).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "economy/data/mine_resources_loader.h"

namespace {

// Always answers the top of the asked range.
class HighestDraw final : public cv::RandomSource {
  public:
    int RangeInclusive(int, int maxInclusive) override { return maxInclusive; }
    float Range(float, float max) override { return max; }
    float Value() override { return 0.999999f; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    cv::MineResourcesLoadResult result = cv::LoadMineResources(text, "fuzz/mine.json");
    if (result.Ok() == result.Diagnostics.HasErrors()) std::abort();
    if (!result.Ok()) return 0;

    const cv::MineResourcesInfo& info = *result.MineResources;
    HighestDraw random;
    for (bool isFirstTime : {false, true}) {
        if (!info.GetRandomMaterialInfo(isFirstTime, random)) std::abort();
    }
    if (!info.GetRandomBonusInfo(random)) std::abort();
    for (int type = 0; type <= static_cast<int>(cv::CellBonusType::Shovel); ++type) {
        if (!info.GetCellBonusInfo(static_cast<cv::CellBonusType>(type))) std::abort();
    }
    for (cv::MineToolType tool : {cv::MineToolType::Drill, cv::MineToolType::Pick, cv::MineToolType::Explosives}) {
        if (!info.GetMineToolInfo(tool)) std::abort();
    }
    return 0;
}
