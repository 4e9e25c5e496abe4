#pragma once
// A 2D physics world (Box2D underneath) for bodies that move by velocity and for trigger areas.
// World units are game units. Bodies are named by BodyId; an id stays invalid once its body is
// destroyed, so stale ids are harmless.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "common/event.h"
#include "engine/math.h"

class b2World;
class b2Body;

namespace cv {

using BodyId = std::uint32_t;  // 0 is never a body
constexpr BodyId NoBody = 0;

class PhysicsWorld {
  public:
    // Box2D steps with a fixed time step; Step runs as many as the frame time holds, at most
    // MaxStepsPerCall (a long stall drops the rest instead of spiralling).
    static constexpr float DefaultFixedStep = 1.0f / 60.0f;
    static constexpr int MaxStepsPerCall = 8;

    explicit PhysicsWorld(Vec2 gravity = {0.0f, 0.0f}, float fixedStep = DefaultFixedStep);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    // Moving bodies: no rotation, no friction, no bounce; pushed out of static colliders.
    BodyId CreateDynamicCircle(Vec2 center, float radius, const void* userData = nullptr);
    BodyId CreateDynamicBox(Vec2 center, Vec2 size, const void* userData = nullptr);
    // Walls.
    BodyId CreateStaticBox(Rect rect, const void* userData = nullptr);
    BodyId CreateStaticCircle(Vec2 center, float radius, const void* userData = nullptr);
    // Areas that report dynamic bodies entering and leaving them but stop nothing.
    BodyId CreateTrigger(Rect rect, const void* userData = nullptr);
    BodyId CreateTrigger(Vec2 center, float radius, const void* userData = nullptr);

    // Destroying ends the body's overlaps without exit notices; pending notices that name it
    // are dropped. Safe from inside notice handlers.
    void DestroyBody(BodyId body);
    bool IsValid(BodyId body) const;
    int BodyCount() const;

    void SetVelocity(BodyId body, Vec2 velocity);
    Vec2 GetVelocity(BodyId body) const;
    // The body's centre.
    Vec2 GetPosition(BodyId body) const;
    void SetPosition(BodyId body, Vec2 center);
    const void* GetUserData(BodyId body) const;
    bool IsTrigger(BodyId body) const;
    // Whether `other` overlaps the trigger as of the last Step.
    bool IsInside(BodyId trigger, BodyId other) const;

    // Advances the world by `deltaTime` seconds in fixed steps, then raises the trigger notices
    // gathered during them, in the order they happened.
    void Step(float deltaTime);
    float FixedStep() const { return fixedStep; }

    // (trigger, other body). Raised only from Step, after Box2D has finished, so handlers may
    // create and destroy bodies.
    Event<BodyId, BodyId> OnTriggerEnter;
    Event<BodyId, BodyId> OnTriggerExit;

  private:
    struct BodyInfo {
        b2Body* body = nullptr;
        const void* userData = nullptr;
        bool trigger = false;
    };
    struct Notice {
        bool enter = true;
        BodyId trigger = NoBody;
        BodyId other = NoBody;
    };
    class ContactListener;

    BodyId Register(b2Body* body, const void* userData, bool trigger);
    b2Body* Get(BodyId body) const;
    void Deliver();

    std::unique_ptr<b2World> world;
    std::unique_ptr<ContactListener> listener;
    std::unordered_map<BodyId, BodyInfo> bodies;
    std::vector<Notice> pending;
    std::vector<std::pair<BodyId, BodyId>> overlaps;  // (trigger, other) as of the last Step
    float fixedStep = DefaultFixedStep;
    float accumulator = 0.0f;
    BodyId lastId = 0;
};

}  // namespace cv
