#pragma once
// The one numeric type of the system: zero, or (-1)^s × m × 2^(E−24) with a
// 24-bit significand m (2^23 ≤ m < 2^24) and E from −127 to 127. There are no
// infinities, no not-a-numbers, no subnormals and no negative zero. Every
// operation rounds to nearest, ties to even, and raises "Overflow" (6) from
// 2^127 on; results below 2^−128 in magnitude are zero.

#include <cstdint>

namespace acbus {

// Wide enough for the exact sums, products and scaled quotients of significands.
__extension__ typedef unsigned __int128 UInt128;

inline constexpr int SINGLE_SIGNIFICAND_BITS = 24;
inline constexpr int SINGLE_MIN_EXPONENT = -127;
inline constexpr int SINGLE_MAX_EXPONENT = 127;
inline constexpr std::uint32_t SIGNIFICAND_LEAD = 1u << (SINGLE_SIGNIFICAND_BITS - 1);

// One 32-bit pattern: the sign in bit 31, E + 128 in bits 30 to 23 (0 only
// for zero) and m without its leading one below. From E = −125 on it is the
// binary32 pattern of the same value plus 2 << 23, so the arithmetic reaches
// the hardware with one integer add each way. Zero has the one pattern 0, so
// equal patterns are equal values.
class Single {
  public:
    constexpr Single() = default;
    // m is 0 for zero (any sign and exponent then) or 2^23 ≤ m < 2^24, with
    // E from −127 to 127.
    constexpr Single(bool negative, std::uint32_t significand, int exponent)
        : pattern_(significand == 0
                       ? 0
                       : (static_cast<std::uint32_t>(negative) << 31) |
                             (static_cast<std::uint32_t>(exponent + EXPONENT_BIAS) << 23) |
                             (significand & FRACTION)) {}

    static constexpr Single from_pattern(std::uint32_t pattern) {
        Single value;
        value.pattern_ = pattern;
        return value;
    }
    constexpr std::uint32_t pattern() const { return pattern_; }

    constexpr bool negative() const { return pattern_ >> 31 != 0; }
    // m; 0 only for the value zero.
    constexpr std::uint32_t significand() const {
        return pattern_ == 0 ? 0 : (pattern_ & FRACTION) | SIGNIFICAND_LEAD;
    }
    // E; 0 for zero.
    constexpr int exponent() const {
        return pattern_ == 0 ? 0 : static_cast<int>(pattern_ >> 23 & 0xFF) - EXPONENT_BIAS;
    }

    friend constexpr bool operator==(Single, Single) = default;

    static constexpr int EXPONENT_BIAS = 128;
    static constexpr std::uint32_t FRACTION = SIGNIFICAND_LEAD - 1;

  private:
    std::uint32_t pattern_ = 0;
};

inline constexpr Single SINGLE_ZERO{};
// (1 − 2^−24) × 2^127 and 2^−128.
inline constexpr Single SINGLE_MAX{false, (1u << 24) - 1, SINGLE_MAX_EXPONENT};
inline constexpr Single SINGLE_MIN{false, SIGNIFICAND_LEAD, SINGLE_MIN_EXPONENT};

constexpr bool is_zero(Single value) {
    return value.pattern() == 0;
}
Single negate(Single value);

// The value `magnitude` × 2^`binary_exponent`, plus a non-zero amount below
// 2^`binary_exponent` when `sticky` is set, with the sign given, rounded to a
// Single. With `sticky` set the magnitude must carry at least 26 bits, so the
// extra amount lies below the rounding position. The underflow test looks at
// the exact value; reaching 2^127 raises "Overflow".
Single round_to_single(bool negative, UInt128 magnitude, int binary_exponent, bool sticky = false);

// The whole number `value`, rounded to 24 bits (exact up to 2^24).
Single single_from_integer(std::int64_t value);

Single add(Single a, Single b);
Single subtract(Single a, Single b);
Single multiply(Single a, Single b);
Single divide(Single a, Single b);
// a × 2^n, exact, for n from 0 to 255.
Single scale_by_power_of_two(Single a, int n);

enum class Ordering { less, equal, greater };
Ordering compare(Single a, Single b);

}  // namespace acbus
