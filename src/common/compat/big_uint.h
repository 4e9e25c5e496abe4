#pragma once
// A fixed-capacity unsigned integer for the exact steps of decimal <-> binary floating-point
// conversion. 4160 bits hold every intermediate value a double needs (a parsed number keeps at
// most 801 significant digits, so its scale stays below 10^1130 times 2^55).
#include <cstdint>

namespace cv::compat::detail {

class BigUint {
  public:
    static constexpr int MaxLimbs = 130;

    BigUint() = default;
    explicit BigUint(std::uint64_t value) { Set(value); }
    BigUint(const BigUint& other) { *this = other; }
    BigUint& operator=(const BigUint& other);

    void Set(std::uint64_t value);
    bool IsZero() const { return size == 0; }
    // Bits needed to write the value (0 for zero).
    int BitLength() const;
    // The value when it fits in 64 bits, else its low 64 bits.
    std::uint64_t Low64() const;

    void MultiplySmall(std::uint32_t factor);
    void MultiplyPow10(int exponent);
    void ShiftLeft(int bits);
    void ShiftRight(int bits);
    void Add(const BigUint& other);
    // Requires *this >= other.
    void Subtract(const BigUint& other);
    // Divides in place and returns the remainder.
    std::uint32_t DivideSmall(std::uint32_t divisor);
    // Removes and returns the value's bits from `bit` up (the caller knows they fit 32 bits).
    std::uint32_t TakeBitsFrom(int bit);

    // -1, 0 or 1 as *this is below, equal to or above other.
    int Compare(const BigUint& other) const;
    // The same for *this + addend against other.
    int CompareSum(const BigUint& addend, const BigUint& other) const;

  private:
    void Trim();

    std::uint32_t limbs[MaxLimbs];
    int size = 0;  // limbs in use; the highest one is never zero
};

}  // namespace cv::compat::detail
