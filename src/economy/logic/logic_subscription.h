#pragma once
// A behaviour's subscription to an event of a record it is bound to. Behaviours live on the
// game data and the records in the player, so either may be destroyed first. The handler
// reaches the behaviour only through a shared link that Reset empties, so a behaviour gone
// first leaves nothing callable behind; and the link's count tells whether the event still
// holds the handler, so an event already destroyed with its record is never touched.
#include <functional>
#include <memory>
#include <utility>

#include "common/event.h"

namespace cv {

template <typename... Args>
class LogicSubscription {
public:
    using Handler = std::function<void(Args...)>;

    LogicSubscription() = default;
    LogicSubscription(const LogicSubscription&) = delete;
    LogicSubscription& operator=(const LogicSubscription&) = delete;
    ~LogicSubscription() { Reset(); }

    // Replaces any earlier subscription, so subscribing again never doubles the calls.
    void Set(Event<Args...>& target, Handler handler) {
        Reset();
        link = std::make_shared<Handler>(std::move(handler));
        event = &target;
        handle = target.Subscribe([link = link](Args... args) {
            // A copy: the handler may reset this very subscription while it runs.
            const Handler current = *link;
            if (current) current(args...);
        });
    }

    void Reset() {
        if (!link) return;
        // Once the event is destroyed, its copy of the link is gone and only ours is left.
        if (link.use_count() > 1) event->Unsubscribe(handle);
        *link = nullptr;
        link.reset();
        event = nullptr;
        handle = 0;
    }

    bool Active() const { return link != nullptr; }

private:
    std::shared_ptr<Handler> link;
    Event<Args...>* event = nullptr;
    typename Event<Args...>::Handle handle = 0;
};

}  // namespace cv
