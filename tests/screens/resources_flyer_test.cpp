// Flights of resource particles to their bar: how many fly and carry what, the bar's count-up,
// callbacks, flights with nowhere to go, and the particle pool.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "resources_test_support.h"
#include "village/widgets/resource_flyer.h"

namespace cv::test {
namespace {

// Launches flights of resource particles at the top panel's bars and steps time until they land. A
// flight finds its target among the registered bars, so the fixture brings the panel up first.
// Launching holds the value back on the bar, and each landing releases a share and then reports to
// the callbacks, which the fixture's Fly writes into a Record. The flyer and its particle pool are
// one shared object, so the tests look through its Stack and tell flying particles from resting
// ones by whether they are active.
constexpr float Duration = 1.5f;
// The last particle starts 9 x 0.075 s late and takes 0.65 of the duration.
constexpr double WholeFlight = 9 * 0.075 + 0.65 * Duration + 0.2;

class ResourceFlyerTest : public ResourcesWorld {
  protected:
    void SetUp() override {
        ResourcesWorld::SetUp();
        ResourcesCanvas::Ensure(balance);
        Step();
    }

    // The callbacks keep a reference to the record, so it has to outlive the flight; tests declare
    // it in their body and step until the particles are down. Using one record for two flights
    // adds their results together.
    struct Record {
        std::vector<int> arrivals;
        std::vector<float> holdingAfter;  // the bar's hold as each particle lands
        int allFlown = 0;
    };

    void Fly(const std::string& type, float value, Record& record, Vec2 from = {100.0f, 100.0f}) {
        // Looked up once at launch and kept for the landings. Without a bar the recorded hold is
        // -1, which no real hold can be mistaken for.
        ResourceViewBar* bar = RegisteredBar(type);
        ResourceFlyer::Fly(
            from, type, value, [&record] { ++record.allFlown; },
            [&record, bar](int i) {
                record.arrivals.push_back(i);
                record.holdingAfter.push_back(bar != nullptr ? bar->Holding() : -1.0f);
            },
            Duration);
    }

    // The pool keeps landed particles as hidden nodes, so its size says how many were ever needed
    // at once, not how many are flying.
    static int FlyingParticles() {
        int n = 0;
        for (Image* particle : ResourceFlyer::Instance()->Stack()) n += particle->node()->ActiveSelf() ? 1 : 0;
        return n;
    }
};

struct FlightCase {
    const char* type;
    float value;
    int particles;
};

TEST_F(ResourceFlyerTest, UpToTenParticlesCarryTheValueInEqualParts) {
    // The count is the whole part of the value, at most ten: 25 gives 10 particles, 3 gives 3, and
    // 1.5 gives a single one that carries all 1.5.
    const FlightCase cases[] = {{"wood", 25.0f, 10}, {"shovel", 3.0f, 3}, {"gem", 10.0f, 10}, {"plank", 1.5f, 1}};
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(c.type);
        ResourceViewBar* bar = RegisteredBar(c.type);
        ASSERT_NE(bar, nullptr);
        Record record;
        Fly(c.type, c.value, record);
        // Read before any step, since the hold must be in place before the bar next draws its
        // number.
        EXPECT_FLOAT_EQ(bar->Holding(), c.value) << "the whole value is held back at once";
        Step();
        Step();
        // All of them are active this early, although the last one sets off only 0.675 s after the
        // first.
        EXPECT_EQ(FlyingParticles(), c.particles);
        StepFor(WholeFlight);

        ASSERT_EQ(static_cast<int>(record.arrivals.size()), c.particles);
        // For 25 wood the share is 2.5, so the hold reads 22.5 after the first landing, 20 after
        // the second and 0 after the tenth.
        const float step = c.value / static_cast<float>(c.particles);
        for (int i = 0; i < c.particles; ++i) {
            EXPECT_EQ(record.arrivals[i], i) << "in launch order";
            EXPECT_NEAR(record.holdingAfter[i], c.value - step * static_cast<float>(i + 1), 1e-4f)
                << "each landing releases one share";
        }
        EXPECT_EQ(record.allFlown, 1);
        EXPECT_EQ(FlyingParticles(), 0) << "landed particles hide";
    }
}

TEST_F(ResourceFlyerTest, TheBarCountsUpAsParticlesLand) {
    ResourceViewBar* wood = RegisteredBar("wood");
    // The wallet is now at 55 and the flight holds 25 back, so the bar still reads 30 when the
    // particles leave.
    player->Wallet.Add("wood", 25.0f);  // 30 + 25, granted before the flight as callers do
    Record record;
    Fly("wood", 25.0f, record);
    Step();
    EXPECT_EQ(ShownAmount(wood), "30");
    std::vector<std::string> seen;
    // Ends with the flight, or after 200 frames if the flight never reports its end. Only changed
    // readings are kept, so the list grows with the steps of the number and not with the frames.
    for (int frame = 0; frame < 200 && record.allFlown == 0; ++frame) {
        Step();
        if (seen.empty() || seen.back() != ShownAmount(wood)) seen.push_back(ShownAmount(wood));
    }
    Step();
    seen.push_back(ShownAmount(wood));
    EXPECT_EQ(seen.back(), "55");
    EXPECT_GE(seen.size(), 5u) << "the number climbs in steps, not in one jump";
}

TEST_F(ResourceFlyerTest, ParticlesEndOnTheBarsIcon) {
    ResourceViewBar* wheat = RegisteredBar("wheat");
    int landed = 0;
    // Two particles are sent, and the landing index also picks the particle from the Stack; that
    // holds only because the pool is empty before this flight.
    ResourceFlyer::Fly(
        {50.0f, 50.0f}, "wheat", 2.0f, nullptr,
        [&landed, wheat](int i) {
            // The bar may shift as its number widens, so compare at the moment of landing.
            const Vec3 at = ResourceFlyer::Instance()->Stack()[static_cast<std::size_t>(i)]->node()->Position();
            const Vec3 icon = wheat->Icon()->node()->Position();
            EXPECT_NEAR(at.x, icon.x, 0.5f);
            EXPECT_NEAR(at.y, icon.y, 0.5f);
            ++landed;
        },
        Duration);
    StepFor(WholeFlight);
    // The position checks sit inside the callback, so this count proves that they ran.
    EXPECT_EQ(landed, 2);
}

TEST_F(ResourceFlyerTest, LessThanOneSendsNothingAndTheHoldRunsOut) {
    ResourceViewBar* wood = RegisteredBar("wood");
    Record record;
    // Half a unit rounds down to no particles, so nothing lands to release the hold; only the
    // bar's five-second limit clears it, passed here after 1.0 + 4.5 s.
    Fly("wood", 0.5f, record);
    StepFor(1.0);
    EXPECT_EQ(FlyingParticles(), 0);
    EXPECT_TRUE(record.arrivals.empty());
    EXPECT_EQ(record.allFlown, 1) << "the caller still hears that the flight is over";
    EXPECT_FLOAT_EQ(wood->Holding(), 0.5f);
    StepFor(4.5);
    EXPECT_FLOAT_EQ(wood->Holding(), 0.0f);
}

TEST_F(ResourceFlyerTest, NoBarMeansNoFlightAndNoCallback) {
    Record record;
    Fly("gold", 25.0f, record);  // the top panel has no gold bar
    Fly("time", 5.0f, record);
    StepFor(WholeFlight);
    EXPECT_TRUE(record.arrivals.empty());
    // Differs from a value below one, which does report its end: without a target bar the caller
    // hears nothing.
    EXPECT_EQ(record.allFlown, 0);
    EXPECT_TRUE(ResourceFlyer::Instance()->Stack().empty());

    // A bar that went away with its scene is no target either.
    ResourceViewBar* gold = MakeResourceViewBar(canvas, ResourceId::Gold, {0.5f, 1.0f}, {0.0f, -80.0f}, {380.0f, 110.0f});
    gold->Init(balance, player);
    // Shows that the bar was registered, so the null found later comes from its destruction.
    ASSERT_EQ(RegisteredBar("gold"), gold);
    gold->node()->Destroy();
    // The bar is looked up again only after a frame, which lets the destroyed node leave the
    // registry.
    Step();
    EXPECT_EQ(RegisteredBar("gold"), nullptr);
    Fly("gold", 25.0f, record);
    StepFor(WholeFlight);
    EXPECT_EQ(record.allFlown, 0);
}

TEST_F(ResourceFlyerTest, TypesMatchWithoutRegardToCase) {
    Record record;
    Fly("Wood", 2.0f, record);
    StepFor(WholeFlight);
    EXPECT_EQ(record.arrivals.size(), 2u);
    EXPECT_EQ(record.allFlown, 1);
}

TEST_F(ResourceFlyerTest, ParticlesAreReusedAndThePoolOnlyGrowsForOverlappingFlights) {
    Record first, second, third;
    Fly("wood", 4.0f, first);
    StepFor(WholeFlight);
    ASSERT_EQ(ResourceFlyer::Instance()->Stack().size(), 4u);

    Fly("gem", 3.0f, second);
    StepFor(WholeFlight);
    // Three gems fit into the four resting particles, so nothing new is made.
    EXPECT_EQ(ResourceFlyer::Instance()->Stack().size(), 4u) << "a later flight reuses hidden particles";
    EXPECT_EQ(second.arrivals.size(), 3u);
    for (Image* particle : ResourceFlyer::Instance()->Stack()) {
        if (particle->node()->ActiveSelf()) ADD_FAILURE() << "a particle was left flying";
    }

    // Takes all four resting particles, so the gem flight launched a frame later has to make three
    // more: 4 + 3 = 7.
    Fly("wood", 4.0f, first);
    Step();
    Fly("gem", 3.0f, third);
    Step();
    Step();
    EXPECT_EQ(ResourceFlyer::Instance()->Stack().size(), 7u) << "two flights at once need their own particles";
    int gems = 0;
    // Three of the reused particles last flew as gems. If the wood flight did not give them its
    // own icon, they would be counted here as well.
    for (Image* particle : ResourceFlyer::Instance()->Stack()) gems += particle->Icon() == "gem" ? 1 : 0;
    EXPECT_EQ(gems, 3) << "each particle shows its flight's resource";
    StepFor(WholeFlight);
    EXPECT_EQ(third.allFlown, 1);
}

TEST_F(ResourceFlyerTest, FlightsStartFromAnElementOnScreen) {
    RectTransform* button = ui::MakeFixed(canvas, "Collect", {0.5f, 0.0f}, {0.0f, 200.0f}, {300.0f, 120.0f});
    // A value of 1 sends a single particle, so the front of the Stack is the one to measure, and
    // both callbacks are left null.
    ResourceFlyer::Fly(button, "wood", 1.0f, nullptr, nullptr, Duration);
    Step();
    Step();
    ASSERT_EQ(ResourceFlyer::Instance()->Stack().size(), 1u);
    const Vec3 at = ResourceFlyer::Instance()->Stack().front()->node()->Position();
    const Vec2 centre = button->GetScreenRect().Center();
    // Still at its start, or scattered from it by at most the offset range (canvas units).
    EXPECT_NEAR(at.x, centre.x, 61.0f);
    EXPECT_NEAR(at.y, centre.y, 61.0f);
    StepFor(WholeFlight);
    EXPECT_EQ(FlyingParticles(), 0) << "no callbacks asked for, none needed";
}

TEST_F(ResourceFlyerTest, TheFlyerIsOneKeptObjectOverEverything) {
    ResourceFlyer* flyer = ResourceFlyer::Instance();
    ASSERT_NE(flyer, nullptr);
    EXPECT_TRUE(SceneManager::Main().IsKept(flyer->node()));
    EXPECT_EQ(ResourceFlyer::Instance(), flyer);
    EXPECT_TRUE(Templates::IsRegistered(ResourceFlyer::TemplateName));
    // A second copy made from the template steps aside.
    Templates::Instantiate(ResourceFlyer::TemplateName, nullptr);
    // The extra copy gets a frame to remove itself before the flyers in the scenes are counted.
    Step();
    EXPECT_EQ(ResourceFlyer::Instance(), flyer);
    EXPECT_EQ(SceneManager::Main().FindObjectsOfType<ResourceFlyer>().size(), 1u);
}

}  // namespace
}  // namespace cv::test
