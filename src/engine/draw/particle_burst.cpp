/*
 * Simulates a burst: Play() refills the particle list from the component's own generator, Step()
 * ages, moves and removes particles, and SizeOf() and ColorOf() work out the look from the age on
 * demand.
 */
#include "engine/draw/particle_burst.h"

#include <algorithm>
#include <cmath>

namespace cv {

void ParticleBurst::Play() {
    particles.clear();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
        // Direction 90 with spread 60 gives angles from 60 to 120 degrees, then converted to
        // radians.
        const float angle = (direction + (unit(random) - 0.5f) * spread) * Pi / 180.0f;
        const float speed = speedMin + (speedMax - speedMin) * unit(random);
        Particle p;
        p.Velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // Lifetime 0.6 with jitter 0.3 gives 0.42 to 0.6; the 0.01 floor keeps the divisions by
        // Lifetime valid.
        p.Lifetime = std::max(0.01f, lifetime * (1.0f - lifetimeJitter * unit(random)));
        particles.push_back(p);
    }
}

void ParticleBurst::Step(float dt) {
    if (dt <= 0.0f || particles.empty()) return;
    for (Particle& p : particles) {
        p.Age += dt;
        p.Velocity += gravity * dt;
        p.Position += p.Velocity * dt;
    }
    std::erase_if(particles, [](const Particle& p) { return p.Age >= p.Lifetime; });
}

void ParticleBurst::Update(float dt) { Step(dt); }

float ParticleBurst::SizeOf(const Particle& p) const {
    return Lerp(startSize, endSize, Clamp01(p.Age / p.Lifetime));
}

Color ParticleBurst::ColorOf(const Particle& p) const {
    const float t = Clamp01(p.Age / p.Lifetime);
    return {Lerp(startColor.r, endColor.r, t), Lerp(startColor.g, endColor.g, t), Lerp(startColor.b, endColor.b, t),
            Lerp(startColor.a, endColor.a, t)};
}

}  // namespace cv
