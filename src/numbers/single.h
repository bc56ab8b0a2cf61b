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

struct Single {
    bool negative = false;
    std::uint32_t significand = 0;  // m; 0 only for the value zero
    int exponent = 0;               // E; 0 for zero
    friend bool operator==(const Single&, const Single&) = default;
};

inline constexpr int SINGLE_MIN_EXPONENT = -127;
inline constexpr int SINGLE_MAX_EXPONENT = 127;
inline constexpr std::uint32_t SIGNIFICAND_LEAD = 1u << 23;

inline constexpr Single SINGLE_ZERO{};
// (1 − 2^−24) × 2^127 and 2^−128.
inline constexpr Single SINGLE_MAX{false, (1u << 24) - 1, SINGLE_MAX_EXPONENT};
inline constexpr Single SINGLE_MIN{false, SIGNIFICAND_LEAD, SINGLE_MIN_EXPONENT};

inline bool is_zero(Single value) { return value.significand == 0; }
Single negate(Single value);

// The value `magnitude` × 2^`binary_exponent`, plus a non-zero amount below
// 2^`binary_exponent` when `sticky` is set, with the sign given, rounded to a
// Single. With `sticky` set the magnitude must carry at least 26 bits, so the
// extra amount lies below the rounding position. The underflow test looks at
// the exact value; reaching 2^127 raises "Overflow".
Single round_to_single(bool negative, UInt128 magnitude, int binary_exponent,
                       bool sticky = false);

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
