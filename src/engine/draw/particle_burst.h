#pragma once
// A one-shot burst: Play() throws `count` particles from the node's position with random
// speeds and directions; each flies under gravity for its lifetime while its size and colour
// go from the start to the end values. Under a canvas the units are canvas units and the burst
// draws with the UI (in tree order); elsewhere world units, drawn with the world sprites.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/scene/component.h"

namespace cv {

struct Particle {
    Vec2 Position;  // relative to the node's position, in the node's parent space units
    Vec2 Velocity;
    float Age = 0;
    float Lifetime = 1;
};

class ParticleBurst : public Component {
public:
    int Count() const { return count; }
    void SetCount(int value) { count = value < 0 ? 0 : value; }
    float Lifetime() const { return lifetime; }
    void SetLifetime(float value) { lifetime = value; }
    // Particles live between lifetime * (1 - LifetimeJitter) and lifetime.
    float LifetimeJitter() const { return lifetimeJitter; }
    void SetLifetimeJitter(float value) { lifetimeJitter = Clamp01(value); }
    float SpeedMin() const { return speedMin; }
    float SpeedMax() const { return speedMax; }
    void SetSpeed(float min, float max) {
        speedMin = min;
        speedMax = max < min ? min : max;
    }
    // Directions within spread degrees around direction (degrees, 90 = up); 360 all around.
    float Direction() const { return direction; }
    float Spread() const { return spread; }
    void SetDirection(float degrees, float spreadDegrees) {
        direction = degrees;
        spread = spreadDegrees;
    }
    Vec2 Gravity() const { return gravity; }
    void SetGravity(Vec2 value) { gravity = value; }
    Color StartColor() const { return startColor; }
    Color EndColor() const { return endColor; }
    void SetColors(Color start, Color end) {
        startColor = start;
        endColor = end;
    }
    float StartSize() const { return startSize; }
    float EndSize() const { return endSize; }
    void SetSizes(float start, float end) {
        startSize = start;
        endSize = end;
    }
    // Icon id drawn for each particle; empty draws squares.
    const std::string& Icon() const { return icon; }
    void SetIcon(std::string id) { icon = std::move(id); }
    void SetSeed(std::uint32_t seed) { random.seed(seed); }

    // Starts a new burst (replacing the particles of a running one).
    void Play();
    void Stop() { particles.clear(); }
    bool IsPlaying() const { return !particles.empty(); }
    const std::vector<Particle>& Particles() const { return particles; }

    // A particle's current size and colour.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    // Advances the particles (Update runs it with the frame time).
    void Step(float dt);

protected:
    void Update(float dt) override;

private:
    int count = 12;
    float lifetime = 0.6f;
    float lifetimeJitter = 0.3f;
    float speedMin = 100.0f;
    float speedMax = 300.0f;
    float direction = 90.0f;
    float spread = 360.0f;
    Vec2 gravity{0.0f, -600.0f};
    Color startColor = Color::White();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float startSize = 24.0f;
    float endSize = 8.0f;
    std::string icon;
    std::vector<Particle> particles;
    std::mt19937 random{12345u};
};

}  // namespace cv
