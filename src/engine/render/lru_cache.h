#pragma once
// A least-recently-used cache with a cost budget (bytes of texture memory for the renderer).
// Going over the budget evicts the entries used longest ago; the entry just inserted stays even
// when it alone is over budget, so a huge text still draws.
#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace cv {

template <typename Value>
class LruCache {
public:
    using Releaser = std::function<void(Value&)>;

    LruCache(std::size_t budget, Releaser release) : budget(budget), release(std::move(release)) {}
    ~LruCache() { Clear(); }
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // The cached value (now the most recently used), or nullptr; counts a hit or a miss.
    Value* Find(const std::string& key) {
        const auto it = index.find(key);
        if (it == index.end()) {
            ++misses;
            return nullptr;
        }
        ++hits;
        order.splice(order.begin(), order, it->second);
        return &it->second->value;
    }

    bool Contains(const std::string& key) const { return index.count(key) != 0; }

    // Stores a value (replacing and releasing an older one under the key), then evicts.
    Value& Insert(const std::string& key, Value value, std::size_t cost) {
        if (const auto it = index.find(key); it != index.end()) Remove(it->second);
        order.push_front(Item{key, std::move(value), cost});
        index[key] = order.begin();
        used += cost;
        while (used > budget && order.size() > 1) {
            Remove(std::prev(order.end()));
            ++evictions;
        }
        return order.front().value;
    }

    void Clear() {
        while (!order.empty()) Remove(order.begin());
    }

    void SetBudget(std::size_t newBudget) {
        budget = newBudget;
        while (used > budget && order.size() > 1) {
            Remove(std::prev(order.end()));
            ++evictions;
        }
    }

    std::size_t Budget() const { return budget; }
    std::size_t Used() const { return used; }
    std::size_t Size() const { return order.size(); }
    std::size_t Hits() const { return hits; }
    std::size_t Misses() const { return misses; }
    std::size_t Evictions() const { return evictions; }
    void ResetCounters() { hits = misses = evictions = 0; }

private:
    struct Item {
        std::string key;
        Value value;
        std::size_t cost;
    };
    using Iterator = typename std::list<Item>::iterator;

    void Remove(Iterator it) {
        used -= it->cost;
        if (release) release(it->value);
        index.erase(it->key);
        order.erase(it);
    }

    std::size_t budget;
    Releaser release;
    std::list<Item> order;  // most recently used first
    std::unordered_map<std::string, Iterator> index;
    std::size_t used = 0;
    std::size_t hits = 0;
    std::size_t misses = 0;
    std::size_t evictions = 0;
};

}  // namespace cv
