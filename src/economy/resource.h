#pragma once
// The sixteen resource kinds and a typed amount of one.
#include <cstdint>
#include <string>

namespace cv {

struct Resource {
    enum class ResourceId : std::int32_t {
        Time = 0,
        Coin = 1,
        Gem = 2,
        Wood = 3,
        Stone = 4,
        Wheat = 5,
        Plank = 6,
        Brick = 7,
        Shovel = 8,
        Gold = 9,
        GemRed = 10,
        GemBlue = 11,
        GemGreen = 12,
        Pick = 13,
        Drill = 14,
        Explosives = 15,
    };

    ResourceId Type = ResourceId::Time;
    float Value = 0.0f;

    // The enumeration name ("GemRed"); a number outside the table gives its decimal digits.
    static std::string Name(ResourceId id);
    // The key used in value lists: the name in lower case ("gemred").
    static std::string Key(ResourceId id);
};

using ResourceId = Resource::ResourceId;

}  // namespace cv
