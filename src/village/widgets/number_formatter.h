#pragma once
// The one number format of every amount the player sees: whole numbers below a thousand, then
// K, M and B with two decimals ("999", "1.23K", "2.00B"; negatives always in the first form).
#include <string>

namespace cv {

class NumberFormatter {
  public:
    static std::string ToValue(float value);
};

}  // namespace cv
