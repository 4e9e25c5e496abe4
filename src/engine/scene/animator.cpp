#include "engine/scene/animator.h"

namespace cv {

void Animator::SetBool(std::string_view name, bool value) {
    auto it = bools.find(name);
    const bool old = it != bools.end() && it->second;
    if (it == bools.end()) {
        bools.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
    // The walk cycle starts from its first pose whenever walking starts or stops.
    if (name == WalkingParameter && old != value) stateTime = 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    auto it = bools.find(name);
    return it != bools.end() && it->second;
}

void Animator::Update(float dt) { stateTime += dt * speed; }

}  // namespace cv
