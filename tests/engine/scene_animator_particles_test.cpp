// The animator's flags and state time, the walk cycle, and one-shot particle bursts.
#include <gtest/gtest.h>

#include "engine/draw/particle_burst.h"
#include "engine/draw/walk_cycle.h"
#include "engine/scene/animator.h"
#include "scene_test_support.h"

namespace cv::test {
namespace {

using AnimatorTest = SceneFixture;

TEST_F(AnimatorTest, BoolParametersAndStateTime) {
    Animator* animator = ActiveScene().CreateNode("Cat")->AddComponent<Animator>();
    EXPECT_FALSE(animator->GetBool("walking"));
    animator->SetBool("walking", true);
    EXPECT_TRUE(animator->IsWalking());
    SceneManager::Main().Update(0.25f);
    SceneManager::Main().Update(0.25f);
    EXPECT_NEAR(animator->StateTime(), 0.5f, 1e-6f);
    animator->SetBool("walking", true);  // no change: the cycle goes on
    EXPECT_NEAR(animator->StateTime(), 0.5f, 1e-6f);
    animator->SetBool("other", true);
    EXPECT_NEAR(animator->StateTime(), 0.5f, 1e-6f);
    animator->SetSpeed(2);
    // At speed 2 a step of 0.25 s counts as 0.5 s, which takes the state time from 0.5 to 1.0.
    SceneManager::Main().Update(0.25f);
    EXPECT_NEAR(animator->StateTime(), 1.0f, 1e-6f);
    // Only a real change of "walking" restarts the state time. Setting it to the value it already
    // had, or changing another flag, left the time alone above.
    animator->SetBool("walking", false);
    EXPECT_EQ(animator->StateTime(), 0.0f);
    EXPECT_TRUE(animator->GetBool("other"));
}

TEST(WalkCycleTest, HopsAndSquashesOncePerStep) {
    struct Case {
        float time;
        float offset;  // fraction of the height
        float scaleY;
    };
    // One step lasts 1 / StepsPerSecond seconds. The pose is lowest and most squashed at whole
    // steps, and highest and unsquashed halfway between them.
    const float step = 1.0f / WalkCycle::StepsPerSecond;
    // The last case fixes the shape of the curve. With s as the sine of half a turn per step, the
    // offset is BobFraction * s and the vertical scale is 1 - SquashFraction * (1 - s) squared. A
    // quarter step gives s = sin 45 degrees = 0.7071.
    const Case cases[] = {
        {0, 0, 1 - WalkCycle::SquashFraction},
        {step * 0.5f, WalkCycle::BobFraction, 1},
        {step, 0, 1 - WalkCycle::SquashFraction},
        {step * 1.5f, WalkCycle::BobFraction, 1},
        {step * 0.25f, WalkCycle::BobFraction * 0.70710678f,
         1 - WalkCycle::SquashFraction * (1 - 0.70710678f) * (1 - 0.70710678f)},
    };
    for (const Case& c : cases) {
        const WalkPose pose = WalkCycle::Pose(c.time, 2.0f);
        // Only the offset grows with the height, here 2; the scales are the same for any height.
        // The two scales add up to 2, so the figure widens by as much as it flattens.
        EXPECT_NEAR(pose.OffsetY, c.offset * 2.0f, 1e-4f) << c.time;
        EXPECT_NEAR(pose.ScaleY, c.scaleY, 1e-4f) << c.time;
        EXPECT_NEAR(pose.ScaleX, 2.0f - c.scaleY, 1e-4f) << c.time;
    }
}

using ParticleBurstTest = SceneFixture;

TEST_F(ParticleBurstTest, APlayedBurstFliesAndEnds) {
    ParticleBurst* burst = ActiveScene().CreateNode("FX")->AddComponent<ParticleBurst>();
    burst->SetCount(8);
    burst->SetLifetime(1.0f);
    // Without jitter and with equal speed limits, every particle has the same known lifetime and
    // speed, so checking the first one is enough for exact numbers.
    burst->SetLifetimeJitter(0.0f);
    burst->SetSpeed(100, 100);
    burst->SetDirection(90, 0);  // straight up
    burst->SetGravity({0, -100});
    burst->SetSizes(20, 10);
    burst->SetColors(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
    EXPECT_FALSE(burst->IsPlaying());
    burst->Play();
    ASSERT_EQ(burst->Particles().size(), 8u);
    burst->Step(0.5f);
    const Particle& p = burst->Particles()[0];
    // One step: the velocity is updated first, then the position.
    EXPECT_NEAR(p.Velocity.y, 50.0f, 1e-3f);
    // Velocity goes from 100 to 100 - 100 * 0.5 = 50, and the position then moves by 50 * 0.5 =
    // 25. Moving first would give 50. Half of the lifetime has passed, so size and alpha below are
    // midway between their start and end values.
    EXPECT_NEAR(p.Position.y, 25.0f, 1e-3f);
    EXPECT_NEAR(p.Position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(burst->SizeOf(p), 15.0f, 1e-4f);
    EXPECT_NEAR(burst->ColorOf(p).a, 0.5f, 1e-4f);
    // This adds the second half second and reaches the lifetime of 1 s. The reference p points
    // into the particle list and is not used after this call.
    SceneManager::Main().Update(0.5f);  // Update steps it too
    EXPECT_FALSE(burst->IsPlaying());
}

TEST_F(ParticleBurstTest, TheSameSeedGivesTheSameBurst) {
    auto make = [&](std::uint32_t seed) {
        ParticleBurst* b = ActiveScene().CreateNode("FX")->AddComponent<ParticleBurst>();
        // The seed has to be set before Play, because Play is what creates the particles.
        b->SetSeed(seed);
        b->Play();
        return b;
    };
    ParticleBurst* a = make(7);
    ParticleBurst* b = make(7);
    ParticleBurst* c = make(8);
    // No count was set, so 12 is the default number of particles.
    ASSERT_EQ(a->Particles().size(), 12u);
    bool allSame = true, anyDifferent = false;
    for (std::size_t i = 0; i < a->Particles().size(); ++i) {
        allSame = allSame && a->Particles()[i].Velocity == b->Particles()[i].Velocity;
        anyDifferent = anyDifferent || !(a->Particles()[i].Velocity == c->Particles()[i].Velocity);
    }
    EXPECT_TRUE(allSame);
    EXPECT_TRUE(anyDifferent);
    for (const Particle& p : a->Particles()) {
        const float speed = p.Velocity.Magnitude();
        EXPECT_GE(speed, a->SpeedMin() - 1e-3f);
        EXPECT_LE(speed, a->SpeedMax() + 1e-3f);
        // Jitter only shortens a life: the range runs from Lifetime * (1 - jitter) up to Lifetime.
        // The small margins allow for float rounding.
        EXPECT_GE(p.Lifetime, a->Lifetime() * (1 - a->LifetimeJitter()) - 1e-5f);
        EXPECT_LE(p.Lifetime, a->Lifetime() + 1e-5f);
    }
}

}  // namespace
}  // namespace cv::test
