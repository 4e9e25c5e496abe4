// The gem counter and the worker counter of the village screen.
#include <gtest/gtest.h>

#include <memory>

#include "economy/game_context.h"
#include "engine/ui/image.h"
#include "resources_test_support.h"
#include "village/widgets/hard_indicator.h"
#include "village/widgets/units_indicator.h"

namespace cv::test {
namespace {

class IndicatorsTest : public ResourcesWorld {
  protected:
    std::unique_ptr<Player> other;  // a stand-in saved player, outliving the scenes
};

TEST_F(IndicatorsTest, TheGemCounterReadsThePurseEveryFrame) {
    HardIndicator* gems = MakeHardIndicator(canvas, {1.0f, 1.0f}, {-190.0f, -70.0f});
    player->Wallet.Add("gem", 1500.0f);
    Step();
    EXPECT_EQ(gems->Label()->GetText(), "1.50K");
    player->Wallet.Add("gem", -1490.0f);
    Step();
    EXPECT_EQ(gems->Label()->GetText(), "10");
    EXPECT_GE(gems->ButtonArea()->GetRectTransform()->Height(), 96.0f) << "big enough to tap";
}

TEST_F(IndicatorsTest, TheWorkerCounterComparesHousesWithTheirLastUpgrades) {
    // Two houses: one at its second workers level (3), one at its third (4), each of whose
    // last level would hold 6.
    Location* village = player->CurrentLocation();
    Building* house = BuildingAt("house_1");
    ASSERT_NE(house, nullptr);
    house->SetRank(2);
    house->Upgrades().Add("workers", 1.0f - house->Upgrades().Get("workers"));
    auto second = std::make_unique<LocationSlot>();
    second->Id = "house_2";
    KeyValueList levels;
    levels.Add("workers", 2.0f);
    second->Building = std::make_unique<Building>(house->Info(), 2, levels, 0);
    village->Slots.push_back(std::move(second));

    UnitsIndicator* units = MakeUnitsIndicator(canvas, {0.0f, 1.0f}, {190.0f, -70.0f});
    Step();
    EXPECT_EQ(units->Label()->GetText(), "7/12");
    EXPECT_NEAR(units->Filler()->FillAmount(), 7.0f / 12.0f, 1e-6f);

    // It keeps counting the village it found first, every frame.
    house->Upgrades().Add("workers", 1.0f);
    Step();
    EXPECT_EQ(units->Label()->GetText(), "8/12");
}

TEST_F(IndicatorsTest, WithoutHousesTheFillIsLeftAlone) {
    other = std::make_unique<Player>();
    auto empty = std::make_unique<Location>();
    empty->Id = "village_1";
    other->Locations.push_back(std::move(empty));
    other->CurrentLocationId = "village_1";
    Player* stranger = other.get();
    GameContext::SetPlayerSource([stranger] { return stranger; });

    UnitsIndicator* units = MakeUnitsIndicator(canvas, {0.0f, 1.0f}, {190.0f, -70.0f});
    units->Filler()->SetFillAmount(0.4f);
    Step();
    EXPECT_EQ(units->Label()->GetText(), "0/0");
    EXPECT_FLOAT_EQ(units->Filler()->FillAmount(), 0.4f);
}

}  // namespace
}  // namespace cv::test
