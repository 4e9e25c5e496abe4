#pragma once
// Scaling factors by target path, granted by a source. One registry is player-wide and is
// linked to the current village, whose own registry then takes part in every lookup.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

class Location;

class Multipliers {
public:
    struct Multiplier {
        std::string Target;
        std::optional<std::string> FilterTarget;
        std::optional<std::string> Variable;
        bool ExactTarget = false;
        std::string Source;
        float Value = 1.0f;
    };

    std::vector<Multiplier> List;

    void SetLocation(Location* location) { this->location = location; }
    Location* LinkedLocation() const { return location; }

    void SetMultiplier(Multiplier multiplier, bool forLocation);
    void RemoveMultiplier(std::string_view source, std::string_view target, std::string_view variable,
                          bool forLocation);
    // The multipliers that apply to the path, the linked village's first. Pointers stay valid
    // until the registries change.
    std::vector<const Multiplier*> GetMultipliersFor(std::string_view target) const;
    float GetMultiplierValueFor(std::string_view target) const;

private:
    // Only this registry's own entries; the linked village's are added by the callers, so the
    // chain stays one step deep even if a village registry were linked by mistake.
    void AppendMatching(std::string_view target, std::vector<const Multiplier*>& out) const;
    float OwnProduct(std::string_view target) const;
    Location* location = nullptr;
};

}  // namespace cv
