#pragma once
// Animation state driven by boolean parameters ("walking"). The engine has no clip playback:
// the draw list reads the flags (a walking sprite bobs and squashes) and the time spent in the
// current state, which this component keeps.
#include <map>
#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace cv {

class Animator : public Component {
public:
    void SetBool(std::string_view name, bool value);
    // False for a parameter never set.
    bool GetBool(std::string_view name) const;

    // Multiplies the advance of StateTime (the loot hero's animation speed).
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }

    // Seconds (times Speed) since "walking" last changed; the walk cycle is keyed on it.
    float StateTime() const { return stateTime; }
    bool IsWalking() const { return GetBool(WalkingParameter); }

    static constexpr std::string_view WalkingParameter = "walking";

protected:
    void Update(float dt) override;

private:
    std::map<std::string, bool, std::less<>> bools;
    float speed = 1.0f;
    float stateTime = 0.0f;
};

}  // namespace cv
