#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace cv {

// Box2D reports contacts from inside its step, when bodies must not be touched: only note them.
class PhysicsWorld::ContactListener : public b2ContactListener {
  public:
    explicit ContactListener(PhysicsWorld& owner) : owner(owner) {}

    void BeginContact(b2Contact* contact) override { Note(contact, true); }
    void EndContact(b2Contact* contact) override { Note(contact, false); }

    // Set while a body is being destroyed: its contacts end without notices.
    bool destroying = false;

  private:
    void Note(b2Contact* contact, bool enter) {
        if (destroying) return;
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (a->IsSensor() == b->IsSensor()) return;  // a trigger meets a body, nothing else
        if (b->IsSensor()) std::swap(a, b);
        const auto trigger = static_cast<BodyId>(a->GetBody()->GetUserData().pointer);
        const auto other = static_cast<BodyId>(b->GetBody()->GetUserData().pointer);
        owner.pending.push_back({enter, trigger, other});
    }

    PhysicsWorld& owner;
};

namespace {

b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

// Box2D asserts on degenerate shapes: keep sizes positive.
float SafeExtent(float v) {
    return std::isfinite(v) && v > 0.001f ? v : 0.001f;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Vec2 gravity, float step)
    : world(std::make_unique<b2World>(ToB2(gravity))),
      listener(std::make_unique<ContactListener>(*this)),
      fixedStep(std::isfinite(step) && step > 0.0f ? step : DefaultFixedStep) {
    world->SetContactListener(listener.get());
}

PhysicsWorld::~PhysicsWorld() {
    listener->destroying = true;
    world->SetContactListener(nullptr);
    world.reset();
}

BodyId PhysicsWorld::Register(b2Body* body, const void* userData, bool trigger) {
    const BodyId id = ++lastId;
    body->GetUserData().pointer = id;
    bodies[id] = {body, userData, trigger};
    return id;
}

b2Body* PhysicsWorld::Get(BodyId id) const {
    auto it = bodies.find(id);
    return it != bodies.end() ? it->second.body : nullptr;
}

namespace {

b2Body* MakeBody(b2World& world, b2BodyType type, Vec2 center) {
    b2BodyDef def;
    def.type = type;
    def.position = ToB2(center);
    def.fixedRotation = true;
    def.bullet = false;
    return world.CreateBody(&def);
}

void AddFixture(b2Body* body, const b2Shape& shape, bool sensor) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1.0f;
    def.friction = 0.0f;  // slide along walls
    def.restitution = 0.0f;
    def.isSensor = sensor;
    body->CreateFixture(&def);
}

b2PolygonShape Box(Vec2 size) {
    b2PolygonShape shape;
    shape.SetAsBox(SafeExtent(size.x) * 0.5f, SafeExtent(size.y) * 0.5f);
    return shape;
}

b2CircleShape Circle(float radius) {
    b2CircleShape shape;
    shape.m_radius = SafeExtent(radius);
    return shape;
}

}  // namespace

BodyId PhysicsWorld::CreateDynamicCircle(Vec2 center, float radius, const void* userData) {
    b2Body* body = MakeBody(*world, b2_dynamicBody, center);
    AddFixture(body, Circle(radius), false);
    return Register(body, userData, false);
}

BodyId PhysicsWorld::CreateDynamicBox(Vec2 center, Vec2 size, const void* userData) {
    b2Body* body = MakeBody(*world, b2_dynamicBody, center);
    AddFixture(body, Box(size), false);
    return Register(body, userData, false);
}

BodyId PhysicsWorld::CreateStaticBox(Rect rect, const void* userData) {
    b2Body* body = MakeBody(*world, b2_staticBody, rect.Center());
    AddFixture(body, Box({rect.w, rect.h}), false);
    return Register(body, userData, false);
}

BodyId PhysicsWorld::CreateStaticCircle(Vec2 center, float radius, const void* userData) {
    b2Body* body = MakeBody(*world, b2_staticBody, center);
    AddFixture(body, Circle(radius), false);
    return Register(body, userData, false);
}

BodyId PhysicsWorld::CreateTrigger(Rect rect, const void* userData) {
    b2Body* body = MakeBody(*world, b2_staticBody, rect.Center());
    AddFixture(body, Box({rect.w, rect.h}), true);
    return Register(body, userData, true);
}

BodyId PhysicsWorld::CreateTrigger(Vec2 center, float radius, const void* userData) {
    b2Body* body = MakeBody(*world, b2_staticBody, center);
    AddFixture(body, Circle(radius), true);
    return Register(body, userData, true);
}

void PhysicsWorld::DestroyBody(BodyId id) {
    auto it = bodies.find(id);
    if (it == bodies.end()) return;
    listener->destroying = true;
    world->DestroyBody(it->second.body);
    listener->destroying = false;
    bodies.erase(it);
    std::erase_if(pending, [id](const Notice& n) { return n.trigger == id || n.other == id; });
    std::erase_if(overlaps, [id](const auto& o) { return o.first == id || o.second == id; });
}

bool PhysicsWorld::IsValid(BodyId id) const {
    return bodies.count(id) != 0;
}

int PhysicsWorld::BodyCount() const {
    return static_cast<int>(bodies.size());
}

void PhysicsWorld::SetVelocity(BodyId id, Vec2 velocity) {
    if (b2Body* b = Get(id)) {
        if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) velocity = {};
        b->SetLinearVelocity(ToB2(velocity));
        if (velocity.x != 0.0f || velocity.y != 0.0f) b->SetAwake(true);
    }
}

Vec2 PhysicsWorld::GetVelocity(BodyId id) const {
    const b2Body* b = Get(id);
    return b != nullptr ? FromB2(b->GetLinearVelocity()) : Vec2{};
}

Vec2 PhysicsWorld::GetPosition(BodyId id) const {
    const b2Body* b = Get(id);
    return b != nullptr ? FromB2(b->GetPosition()) : Vec2{};
}

void PhysicsWorld::SetPosition(BodyId id, Vec2 center) {
    if (b2Body* b = Get(id)) {
        if (!std::isfinite(center.x) || !std::isfinite(center.y)) return;
        b->SetTransform(ToB2(center), 0.0f);
        b->SetAwake(true);
    }
}

const void* PhysicsWorld::GetUserData(BodyId id) const {
    auto it = bodies.find(id);
    return it != bodies.end() ? it->second.userData : nullptr;
}

bool PhysicsWorld::IsTrigger(BodyId id) const {
    auto it = bodies.find(id);
    return it != bodies.end() && it->second.trigger;
}

bool PhysicsWorld::IsInside(BodyId trigger, BodyId other) const {
    return std::find(overlaps.begin(), overlaps.end(), std::make_pair(trigger, other)) != overlaps.end();
}

void PhysicsWorld::Step(float deltaTime) {
    if (std::isfinite(deltaTime) && deltaTime > 0.0f) accumulator += deltaTime;
    int steps = 0;
    // The small slack lets frame times that add up to a whole step count as one.
    while (accumulator + 1e-6f >= fixedStep && steps < MaxStepsPerCall) {
        world->Step(fixedStep, 8, 3);
        accumulator -= fixedStep;
        ++steps;
    }
    if (steps == MaxStepsPerCall && accumulator >= fixedStep) accumulator = 0.0f;  // drop a long stall
    if (accumulator < 0.0f) accumulator = 0.0f;
    Deliver();
}

void PhysicsWorld::Deliver() {
    // Record the overlaps first, so handlers see the state they are told about.
    std::vector<Notice> notices;
    notices.swap(pending);
    for (const Notice& n : notices) {
        const auto pair = std::make_pair(n.trigger, n.other);
        if (n.enter) {
            overlaps.push_back(pair);
        } else if (auto it = std::find(overlaps.begin(), overlaps.end(), pair); it != overlaps.end()) {
            overlaps.erase(it);
        }
    }
    for (const Notice& n : notices) {
        // A handler may have destroyed either body since.
        if (!IsValid(n.trigger) || !IsValid(n.other)) continue;
        if (n.enter) {
            OnTriggerEnter(n.trigger, n.other);
        } else {
            OnTriggerExit(n.trigger, n.other);
        }
    }
}

}  // namespace cv
