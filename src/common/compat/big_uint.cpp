/*
 * Does exact unsigned arithmetic in place on 32-bit limbs, lowest limb first. The limbs in use are
 * counted by size, and zero is size 0. Limbs at or above size hold leftovers or were never set, so
 * code that grows the number must write them before reading them. Operations that can leave zero
 * limbs on top end with Trim, because Compare and BitLength rely on the highest limb being
 * non-zero.
 */
#include "common/compat/big_uint.h"

#include <cstdlib>

namespace cv::compat::detail {
namespace {

// Every caller stays far inside the capacity; going past it would be a bug in the conversions,
// so it stops the program instead of writing out of bounds.
void CheckFits(int limbs) {
    if (limbs > BigUint::MaxLimbs) std::abort();
}

}  // namespace

BigUint& BigUint::operator=(const BigUint& other) {
    size = other.size;
    for (int i = 0; i < size; ++i) limbs[i] = other.limbs[i];
    return *this;
}

void BigUint::Set(std::uint64_t value) {
    size = 0;
    while (value != 0) {
        limbs[size++] = static_cast<std::uint32_t>(value);
        value >>= 32;
    }
}

int BigUint::BitLength() const {
    if (size == 0) return 0;
    // Full limbs below the top count 32 bits each, and the loop adds the top limb's own: 2^32 is
    // stored as {0, 1} and gives 32 + 1 = 33.
    int bits = (size - 1) * 32;
    for (std::uint32_t top = limbs[size - 1]; top != 0; top >>= 1) ++bits;
    return bits;
}

std::uint64_t BigUint::Low64() const {
    std::uint64_t value = 0;
    if (size > 0) value = limbs[0];
    if (size > 1) value |= static_cast<std::uint64_t>(limbs[1]) << 32;
    return value;
}

void BigUint::MultiplySmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size; ++i) {
        // Cannot overflow: the largest product plus the largest carry is (2^32 - 1) * 2^32, which
        // is below 2^64.
        const std::uint64_t product = static_cast<std::uint64_t>(limbs[i]) * factor + carry;
        limbs[i] = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) {
        CheckFits(size + 1);
        limbs[size++] = static_cast<std::uint32_t>(carry);
    }
    // A zero factor leaves limbs that are all zero, so the size is reset to keep zero in its one
    // form.
    if (factor == 0) size = 0;
}

void BigUint::MultiplyPow10(int exponent) {
    // 10^9 is the largest power of ten that fits a limb. Exponent 20 multiplies by 10^9 twice and
    // then by Small[2] = 100; the loop leaves 0 to 8, the range of the table.
    for (; exponent >= 9; exponent -= 9) MultiplySmall(1000000000u);
    static constexpr std::uint32_t Small[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    if (exponent > 0) MultiplySmall(Small[exponent]);
}

void BigUint::ShiftLeft(int bits) {
    if (size == 0 || bits <= 0) return;
    const int whole = bits / 32;
    const int part = bits % 32;
    const int grown = size + whole + (part != 0 ? 1 : 0);
    CheckFits(grown);
    if (part == 0) {
        for (int i = size - 1; i >= 0; --i) limbs[i + whole] = limbs[i];
    } else {
        // The loop ORs into this limb first, so it must start at zero. Going from the top down,
        // each limb is read before it is overwritten, and each lower target is assigned before the
        // next step ORs into it.
        limbs[size + whole] = 0;
        for (int i = size - 1; i >= 0; --i) {
            limbs[i + whole + 1] |= limbs[i] >> (32 - part);
            limbs[i + whole] = limbs[i] << part;
        }
    }
    for (int i = 0; i < whole; ++i) limbs[i] = 0;
    size = grown;
    Trim();
}

void BigUint::ShiftRight(int bits) {
    if (bits <= 0) return;
    const int whole = bits / 32;
    const int part = bits % 32;
    if (whole >= size) {
        size = 0;
        return;
    }
    const int kept = size - whole;
    for (int i = 0; i < kept; ++i) {
        std::uint32_t value = limbs[i + whole] >> part;
        // The test on part avoids a shift by 32, which is undefined for a 32-bit value.
        if (part != 0 && i + whole + 1 < size) value |= limbs[i + whole + 1] << (32 - part);
        limbs[i] = value;
    }
    size = kept;
    Trim();
}

void BigUint::Add(const BigUint& other) {
    const int longest = size > other.size ? size : other.size;
    // Leftovers above the old size would otherwise be added in.
    for (int i = size; i < longest; ++i) limbs[i] = 0;
    std::uint64_t carry = 0;
    for (int i = 0; i < longest; ++i) {
        const std::uint64_t sum = static_cast<std::uint64_t>(limbs[i]) + (i < other.size ? other.limbs[i] : 0) + carry;
        limbs[i] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
    size = longest;
    if (carry != 0) {
        CheckFits(size + 1);
        limbs[size++] = static_cast<std::uint32_t>(carry);
    }
}

void BigUint::Subtract(const BigUint& other) {
    std::int64_t borrow = 0;
    for (int i = 0; i < size; ++i) {
        std::int64_t difference = static_cast<std::int64_t>(limbs[i]) - (i < other.size ? other.limbs[i] : 0) - borrow;
        borrow = difference < 0 ? 1 : 0;
        // Borrows 2^32 from the next limb: 0 - 1 becomes 4294967295 with borrow 1. A borrow left
        // after the top limb is dropped, hence the precondition.
        if (difference < 0) difference += std::int64_t{1} << 32;
        limbs[i] = static_cast<std::uint32_t>(difference);
    }
    Trim();
}

std::uint32_t BigUint::DivideSmall(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (int i = size - 1; i >= 0; --i) {
        // The remainder is below the divisor, so each quotient fits 32 bits.
        const std::uint64_t current = (remainder << 32) | limbs[i];
        limbs[i] = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    Trim();
    return static_cast<std::uint32_t>(remainder);
}

std::uint32_t BigUint::TakeBitsFrom(int bit) {
    const int whole = bit / 32;
    const int part = bit % 32;
    if (whole >= size) return 0;
    std::uint64_t high = limbs[whole] >> part;
    // For bit 36 this joins limbs[1] >> 4 with limbs[2] << 28. With part 0 the next limb moves up
    // by 32, and the final cast drops it.
    if (whole + 1 < size) high |= static_cast<std::uint64_t>(limbs[whole + 1]) << (32 - part);
    // Clear everything from `bit` up.
    limbs[whole] &= part == 0 ? 0u : (0xffffffffu >> (32 - part));
    size = whole + 1;
    Trim();
    return static_cast<std::uint32_t>(high);
}

int BigUint::Compare(const BigUint& other) const {
    if (size != other.size) return size < other.size ? -1 : 1;
    for (int i = size - 1; i >= 0; --i) {
        if (limbs[i] != other.limbs[i]) return limbs[i] < other.limbs[i] ? -1 : 1;
    }
    return 0;
}

int BigUint::CompareSum(const BigUint& addend, const BigUint& other) const {
    BigUint sum(*this);
    sum.Add(addend);
    return sum.Compare(other);
}

void BigUint::Trim() {
    while (size > 0 && limbs[size - 1] == 0) --size;
}

}  // namespace cv::compat::detail
