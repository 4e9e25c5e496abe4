/*
 * Checks which behaviour BuildingLogic::Create makes for a name, and how behaviours attach to the
 * buildings they are bound to and let go of them. Bind, from the fixture, puts a record's building
 * on a village slot, creates the behaviour and initialises it; the tests then call its hooks by
 * hand. The SubscribingLogic cases run once for each of four behaviours and look at whether the
 * change events of the building and of its upgrades still have listeners, not at what those
 * listeners do.
 */
#include <gtest/gtest.h>

#include "logic_fixture.h"

namespace cv {
namespace {

using namespace cv::testing;

TEST(BuildingLogicFactory, NamesAreMatchedExactly) {
    struct Case {
        const char* name;
        const char* id;
    };
    // A name that differs only in case, has a trailing blank or is empty gives the empty
    // behaviour, not a null pointer, so a mistyped name in a record still yields an object that
    // can be bound.
    for (const Case& c : {Case{"ResourceBuildingLogic", "ResourceBuildingLogic"},
                          Case{"HouseBuildingLogic", "HouseBuildingLogic"},
                          Case{"ConverterBuildingLogic", "ConverterBuildingLogic"},
                          Case{"MultiplierBuildingLogic", "MultiplierBuildingLogic"},
                          Case{"CastleThroneLogic", "CastleThroneLogic"},
                          Case{"ExcavationBuildingLogic", "ExcavationBuildingLogic"},
                          Case{"resourcebuildinglogic", "EmptyBuildingLogic"},
                          Case{"ResourceBuildingLogic ", "EmptyBuildingLogic"},
                          Case{"EmptyBuildingLogic", "EmptyBuildingLogic"}, Case{"", "EmptyBuildingLogic"}}) {
        auto logic = BuildingLogic::Create(c.name);
        ASSERT_NE(logic, nullptr) << c.name;
        EXPECT_EQ(logic->GetId(), c.id) << c.name;
    }
}

using EmptyLogic = LogicTest;

TEST_F(EmptyLogic, DoesNothing) {
    // The record carries a resource and a one-second duration, so a producing behaviour would have
    // completed a cycle in the five seconds below. The variables alone must have no effect.
    BuildingInfo& statue = AddInfo("statue_1", "Statue", "resource=wood, duration=1");
    auto bound = Bind(statue, 1);
    bound.logic->OnUpdate(5.0f);
    bound.logic->OnUpdate25();
    EXPECT_EQ(bound.building->TimerTarget, 0.0f);
    EXPECT_TRUE(village->Wallet.IsZero());
    // The answer is an absent value, which callers must tell apart from a list of zeros.
    EXPECT_FALSE(bound.logic->GetResourcesDelta(nullptr, 100, 100).has_value());
}

// Behaviours that follow their building's changes. The behaviour lives on the game data and
// the building in the player, so each must let go of the other cleanly in any order.
class SubscribingLogic : public LogicTest, public ::testing::WithParamInterface<const char*> {
protected:
    // One record serves all four behaviours, so its variables cover both the producing and the
    // multiplier kinds. It is built while the fixture is constructed, which works because the base
    // class already holds the balance and the parameter is set by then.
    BuildingInfo& info = AddInfo("b_1", GetParam(),
                                 "resource=wood, material=stone, duration=5, target=*, "
                                 "variable=production, source=bonus, bonus=1.5");

    // A behaviour may listen to either event, so false means that both are without listeners.
    static bool Subscribed(const Building& building) {
        return !building.OnChange.Empty() || !building.Upgrades().OnChange.Empty();
    }
};

TEST_P(SubscribingLogic, LeavingRemovesTheOneSubscriptionHoweverOftenItWasMade) {
    auto bound = Bind(info, 1);
    EXPECT_TRUE(Subscribed(*bound.building));
    bound.logic->OnDestroy();
    EXPECT_FALSE(Subscribed(*bound.building));

    // Bind has already run OnCreate once. Two further calls followed by a single OnDestroy must
    // leave no listener, so a repeated OnCreate may not add a handler that OnDestroy would miss.
    bound.logic->OnCreate();
    bound.logic->OnCreate();
    bound.logic->OnDestroy();
    EXPECT_FALSE(Subscribed(*bound.building));
    bound.logic->OnDestroy();  // leaving twice is harmless
}

TEST_P(SubscribingLogic, ABehaviourDestroyedWhileBoundLeavesNothingBehind) {
    auto bound = Bind(info, 1);
    // No OnDestroy comes first, so the destructor itself has to unsubscribe.
    bound.logic.reset();
    EXPECT_FALSE(Subscribed(*bound.building));
    // Both calls change the building, and a handler left behind would now run on a destroyed
    // behaviour.
    bound.building->SetRank(2);
    bound.building->Upgrades().Add("x", 1.0f);
}

TEST_P(SubscribingLogic, ABuildingDestroyedFirstIsNotTouchedAgain) {
    auto bound = Bind(info, 1);
    // From here bound.building and bound.slot dangle, so the test may use only the behaviour.
    village->Slots.pop_back();  // the slot and its building are gone
    bound.logic.reset();        // must not unsubscribe from freed events
}

TEST_P(SubscribingLogic, BindingToAnotherBuildingLetsGoOfTheFirst) {
    auto first = Bind(info, 1);
    Building& second = AddSlot(*village, "b_1_other", &info, 1);
    // Init is called a second time with no OnDestroy between, so Init has to release the first
    // building itself. AddSlot appends, which makes Slots.back() the slot of the second building.
    first.logic->Init(balance, player, *village, second, info, *village->Slots.back());
    EXPECT_FALSE(Subscribed(*first.building));
    EXPECT_TRUE(Subscribed(second));
}

INSTANTIATE_TEST_SUITE_P(Behaviours, SubscribingLogic,
                         ::testing::Values("ResourceBuildingLogic", "ConverterBuildingLogic",
                                           "MultiplierBuildingLogic", "ExcavationBuildingLogic"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace cv
