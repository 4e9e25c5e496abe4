#pragma once
// A random source that hands out queued values and logs every draw with its bounds, so a test
// can replay one exact walk of a weighted pick and check the range each draw was asked for.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "economy/random_source.h"

namespace cv::testing {

class QueuedRandom final : public RandomSource {
  public:
    enum class Kind { Int, Float, Value };
    struct Draw {
        Kind What;
        double Min;
        double Max;
        bool operator==(const Draw&) const = default;
    };

    std::deque<int> Ints;      // answers of RangeInclusive
    std::deque<float> Floats;  // answers of Range
    std::deque<float> Values;  // answers of Value
    std::vector<Draw> Draws;

    int RangeInclusive(int minInclusive, int maxInclusive) override {
        Draws.push_back({Kind::Int, double(minInclusive), double(maxInclusive)});
        return Next(Ints, minInclusive, maxInclusive);
    }
    float Range(float min, float max) override {
        Draws.push_back({Kind::Float, min, max});
        return Next(Floats, min, max);
    }
    float Value() override {
        Draws.push_back({Kind::Value, 0.0, 1.0});
        return Next(Values, 0.0f, 1.0f);
    }

  private:
    template <typename T>
    static T Next(std::deque<T>& queue, T min, T max) {
        if (queue.empty()) {
            ADD_FAILURE() << "unexpected draw in [" << min << ", " << max << "]";
            return min;
        }
        const T value = queue.front();
        queue.pop_front();
        EXPECT_GE(value, min) << "queued answer outside the asked range";
        EXPECT_LE(value, max) << "queued answer outside the asked range";
        return value;
    }
};

inline QueuedRandom::Draw IntDraw(int min, int max) {
    return {QueuedRandom::Kind::Int, double(min), double(max)};
}
inline QueuedRandom::Draw FloatDraw(float min, float max) {
    return {QueuedRandom::Kind::Float, min, max};
}
inline QueuedRandom::Draw ValueDraw() {
    return {QueuedRandom::Kind::Value, 0.0, 1.0};
}

inline void PrintTo(const QueuedRandom::Draw& d, std::ostream* os) {
    static const char* names[] = {"int", "float", "value"};
    *os << names[static_cast<int>(d.What)] << "[" << d.Min << ", " << d.Max << "]";
}

}  // namespace cv::testing
