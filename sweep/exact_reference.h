#pragma once
// Exact answers the sweep holds the number code to, worked out with integer
// arithmetic alone: the true product of a Single and a power of ten, the
// Single nearest to a decimal, and the place of a Single in the order of all
// of them. None of it goes through the code it checks.

#include <cstdint>

#include "numbers/single.h"

namespace acbus::sweep {

// The place of a value among all Singles in increasing order: zero is 0, the
// smallest positive value 1, its negative −1, and neighbours differ by one.
std::int64_t single_order(Single value);

// One place beyond the largest Single: a decimal that rounds to 2^127 or more
// has no Single, and reading it is "Overflow".
inline constexpr std::int64_t OVERFLOW_ORDER = std::int64_t{255} << 23 | 1;

// The smallest p with 2^(E−1) × 10^p ≥ 2^24: the power of ten that brings a
// Single of binary exponent E to 8 or 9 digits.
int decimal_power_for(int binary_exponent);

// |value| × 10^p, rounded to the nearest whole number, ties to even.
std::uint64_t scaled_to_integer(Single value, int p);

// The order (as single_order) of the Single nearest to `digits` × 10^x, ties to
// even, with the Single rules at the ends: below 2^−128 is zero, 2^127 or more
// is OVERFLOW_ORDER. x lies from −45 to 38.
std::int64_t nearest_single_order(bool negative, std::uint32_t digits, int x);

}  // namespace acbus::sweep
