#pragma once
// A small multicast callback. Subscribe returns a handle that unsubscribes; a handler may
// unsubscribe itself (or others) while the event is being raised.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace cv {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Handle = std::uint64_t;

    Handle Subscribe(Handler handler) {
        Handle h = ++lastHandle;
        handlers.push_back({h, std::move(handler)});
        return h;
    }

    void Unsubscribe(Handle handle) {
        for (auto& entry : handlers) {
            if (entry.handle == handle) entry.handle = 0;
        }
        if (raising == 0) Compact();
    }

    void Clear() {
        for (auto& entry : handlers) entry.handle = 0;
        if (raising == 0) Compact();
    }

    bool Empty() const {
        for (const auto& entry : handlers) {
            if (entry.handle != 0) return false;
        }
        return true;
    }

    void operator()(Args... args) { Invoke(args...); }

    void Invoke(Args... args) {
        ++raising;
        // Handlers added while raising are not called in this round.
        const std::size_t count = handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (handlers[i].handle == 0) continue;
            Handler copy = handlers[i].handler;  // the entry may move if a handler subscribes
            copy(args...);
        }
        --raising;
        if (raising == 0) Compact();
    }

private:
    struct Entry {
        Handle handle;
        Handler handler;
    };

    void Compact() {
        std::erase_if(handlers, [](const Entry& e) { return e.handle == 0; });
    }

    std::vector<Entry> handlers;
    Handle lastHandle = 0;
    int raising = 0;
};

}  // namespace cv
