/*
 * Times how long a playthrough has gone without progress, without income for a needed resource, or
 * with a purse below zero. The caller sets the clock with SetTime first, because the checks read
 * the stored times. A switch to sessions restarts the timers, since active and wall seconds cannot
 * be compared. Two maps remember when each resource's trouble began, so the per-resource checks
 * must be called repeatedly to notice anything.
 */
#include "dead_end_watch.h"

#include <cmath>
#include <cstdio>
#include <set>

namespace cv::playthrough {

void DeadEndWatch::SetTime(double activeSeconds, double wallSeconds, bool inSessions) {
    if (inSessions && !sessions) {
        // Switching clocks: what was waited so far in active play counts from now in game time.
        progressWall = wallSeconds;
        noIncomeSince.clear();
        negative.clear();
    }
    active = activeSeconds;
    wall = wallSeconds;
    sessions = inSessions;
}

void DeadEndWatch::OnProgress() {
    progressActive = active;
    progressWall = wall;
}

double DeadEndWatch::SinceProgress() const {
    return sessions ? wall - progressWall : active - progressActive;
}

bool DeadEndWatch::Stalled() const {
    return SinceProgress() > (sessions ? options.StallWallSeconds : options.StallActiveSeconds);
}

// A resource that leaves the list loses its start time, so it waits the full limit again if it
// returns.
std::optional<double> DeadEndWatch::WithoutIncome(const std::vector<std::string>& resources) {
    const std::set<std::string> current(resources.begin(), resources.end());
    for (auto it = noIncomeSince.begin(); it != noIncomeSince.end();) {
        it = current.count(it->first) ? std::next(it) : noIncomeSince.erase(it);
    }
    // emplace leaves an existing start time alone; overwriting it would restart the wait on each
    // call.
    for (const auto& resource : current) noIncomeSince.emplace(resource, Now());
    for (const auto& [resource, since] : noIncomeSince) {
        if (Now() - since > ResourceLimit()) return Now() - since;
    }
    return std::nullopt;
}

std::optional<std::string> DeadEndWatch::StuckNegative(const ResourceList& purse) {
    std::set<std::string> below;
    for (const auto& item : purse) {
        if (item.Value >= 0.0f) continue;
        const std::string key = ToLowerInvariant(item.Type);
        below.insert(key);
        auto found = negative.find(key);
        if (found == negative.end()) {
            negative[key] = {Now(), item.Value};
            continue;
        }
        if (Now() - found->second.Since <= ResourceLimit()) continue;
        // Still below zero after the limit: a purse that has risen since is recovering.
        if (item.Value > found->second.Value + 1.0f) {
            // From a stored -10, a purse at -8.5 gets a new start time and value, while one at
            // -9.5 is reported as stuck.
            found->second = {Now(), item.Value};
            continue;
        }
        return key;
    }
    for (auto it = negative.begin(); it != negative.end();)
        it = below.count(it->first) ? std::next(it) : negative.erase(it);
    return std::nullopt;
}

// Rounding comes before the split, so 59.6 seconds gives "1m 00s" and not "0m 60s"; 90000 gives
// "1d 1h 00m".
std::string DeadEndWatch::Duration(double seconds) {
    const long long total = std::llround(seconds);
    const long long days = total / 86400;
    const long long hours = (total % 86400) / 3600;
    const long long minutes = (total % 3600) / 60;
    char text[64];
    if (days > 0) {
        std::snprintf(text, sizeof text, "%lldd %lldh %02lldm", days, hours, minutes);
    } else if (hours > 0) {
        std::snprintf(text, sizeof text, "%lldh %02lldm", hours, minutes);
    } else {
        std::snprintf(text, sizeof text, "%lldm %02llds", minutes, total % 60);
    }
    return text;
}

}  // namespace cv::playthrough
