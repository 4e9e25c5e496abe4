/*
 * Keeps scaling factors keyed by source and target path, and multiplies those that apply to a
 * path. SetMultiplier splits a target holding a "*" into a filter prefix and a variable; lookups
 * cut the asked path into its head and test each entry with Applies. GetMultiplierValueFor makes
 * the same walk as GetMultipliersFor without building a vector, so a change to one must be made in
 * the other.
 */
#include "economy/multipliers.h"

#include <cmath>

#include "economy/key_value_list.h"
#include "economy/player.h"

namespace cv {

namespace {

// The asked path cut into its first two "/" parts; nothing is allocated.
struct PathHead {
    // Both views point into the asked path, so a head must not outlive that text.
    std::string_view first;
    std::string_view second;
    bool hasSecond = false;

    explicit PathHead(std::string_view target) {
        const std::size_t slash = target.find('/');
        // Without a slash the length is npos, which makes the whole path the first part.
        first = target.substr(0, slash);
        if (slash == std::string_view::npos) return;
        hasSecond = true;
        std::string_view rest = target.substr(slash + 1);
        // "house1/workers/x" gives "house1" and "workers"; later parts are ignored.
        second = rest.substr(0, rest.find('/'));
    }
};

bool Applies(const Multipliers::Multiplier& m, std::string_view target, const PathHead& head) {
    if (m.ExactTarget) return EqualsIgnoreCase(m.Target, target);
    if (m.FilterTarget && !m.FilterTarget->empty() && !head.first.starts_with(*m.FilterTarget)) return false;
    return head.hasSecond && m.Variable && *m.Variable == head.second;
}

}  // namespace

void Multipliers::SetMultiplier(Multiplier multiplier, bool forLocation) {
    if (forLocation) {
        // Passing false makes the village's registry store the entry in its own List. Without a
        // linked village the multiplier is dropped.
        if (location) location->Multipliers.SetMultiplier(std::move(multiplier), false);
        return;
    }
    if (multiplier.Target.find('*') != std::string::npos) {
        std::vector<std::string_view> pieces;
        // The pieces are views into Target, so Target must stay unchanged until they have been
        // copied out.
        std::string_view rest = multiplier.Target;
        for (;;) {
            const std::size_t star = rest.find('*');
            const std::string_view piece = rest.substr(0, star);
            if (!piece.empty()) pieces.push_back(piece);
            if (star == std::string_view::npos) break;
            rest.remove_prefix(star + 1);
        }
        multiplier.FilterTarget = pieces.empty() ? std::string() : std::string(pieces.front());
        if (pieces.size() >= 2) {
            // The variable is the last non-empty "/" part of the second piece ("house*/workers").
            std::string_view second = pieces[1];
            std::optional<std::string_view> last;
            for (;;) {
                const std::size_t slash = second.find('/');
                const std::string_view part = second.substr(0, slash);
                if (!part.empty()) last = part;
                if (slash == std::string_view::npos) break;
                second.remove_prefix(slash + 1);
            }
            if (last) multiplier.Variable = std::string(*last);
        }
        multiplier.ExactTarget = false;
    } else {
        multiplier.ExactTarget = true;
    }

    std::ptrdiff_t found = -1;
    for (std::size_t i = 0; i < List.size(); ++i) {
        // Source and Target together identify an entry. A match gets only its Value replaced and
        // keeps its place in the list.
        if (List[i].Source == multiplier.Source && List[i].Target == multiplier.Target) {
            List[i].Value = multiplier.Value;
            found = static_cast<std::ptrdiff_t>(i);
        }
    }
    // A factor of 1 scales nothing: it removes the entry instead of being kept.
    if (std::fabs(multiplier.Value - 1.0f) < 0.0001f) {
        if (found >= 0) List.erase(List.begin() + found);
        return;
    }
    if (found >= 0) return;
    List.push_back(std::move(multiplier));
}

// Removes by setting a factor of 1, which SetMultiplier turns into an erase. The variable has no
// say in which entry goes, since the search compares only source and target.
void Multipliers::RemoveMultiplier(std::string_view source, std::string_view target, std::string_view variable,
                                   bool forLocation) {
    Multiplier removal;
    removal.Target = std::string(target);
    removal.Variable = std::string(variable);
    removal.Source = std::string(source);
    removal.Value = 1.0f;
    SetMultiplier(std::move(removal), forLocation);
}

void Multipliers::AppendMatching(std::string_view target, std::vector<const Multiplier*>& out) const {
    const PathHead head(target);
    for (const auto& m : List) {
        if (Applies(m, target, head)) out.push_back(&m);
    }
}

float Multipliers::OwnProduct(std::string_view target) const {
    const PathHead head(target);
    float product = 1.0f;
    for (const auto& m : List) {
        if (Applies(m, target, head)) product *= m.Value;
    }
    return product;
}

std::vector<const Multipliers::Multiplier*> Multipliers::GetMultipliersFor(std::string_view target) const {
    std::vector<const Multiplier*> out;
    if (IsBlank(target)) return out;
    if (location) location->Multipliers.AppendMatching(target, out);
    AppendMatching(target, out);
    return out;
}

float Multipliers::GetMultiplierValueFor(std::string_view target) const {
    // A blank path is left unscaled: 1 is also the product when no entry applies.
    if (IsBlank(target)) return 1.0f;
    // Same order as GetMultipliersFor: the village's factors first, then this registry's.
    float product = location ? location->Multipliers.OwnProduct(target) : 1.0f;
    const PathHead head(target);
    for (const auto& m : List) {
        if (Applies(m, target, head)) product *= m.Value;
    }
    return product;
}

}  // namespace cv
