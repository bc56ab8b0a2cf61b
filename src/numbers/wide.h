#pragma once
// The intermediate of decimal conversion on its wide path: zero, or
// (-1)^s × m × 2^(E−56) with a 56-bit significand m (2^55 ≤ m < 2^56) and E
// from −127 to 127, the range of a Single. A typed number with more digits
// than a Single holds is scaled by its power of ten in this width and only
// then rounded to 24 bits. No Wide leaves the conversion.

#include <cstdint>

#include "numbers/single.h"

namespace acbus {

struct Wide {
    bool negative = false;
    std::uint64_t significand = 0;  // m; 0 only for the value zero
    int exponent = 0;               // E; 0 for zero
    friend bool operator==(const Wide&, const Wide&) = default;
};

inline constexpr int WIDE_SIGNIFICAND_BITS = 56;

// The collected digit integer with its sign, rounded to 56 bits: to nearest,
// ties to even, except that a tie rounds away from zero when `sticky` says
// that non-zero digits were dropped after it.
Wide wide_from_digits(bool negative, std::uint64_t digits, bool sticky);

// a × b and a / b, rounded to 56 bits, to nearest, ties to even. A rounded
// magnitude of 2^127 or more raises "Overflow"; an exact magnitude below
// 2^−128 gives zero. The divisor is never zero.
Wide multiply(Wide a, Wide b);
Wide divide(Wide a, Wide b);

// The Single rounding: to 24 bits, ties to even; 2^127 or more raises "Overflow".
Single round_to_single(Wide value);

}  // namespace acbus
