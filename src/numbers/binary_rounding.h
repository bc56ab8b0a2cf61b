#pragma once
// The one rounding of the number types: an exact binary value to a given
// number of significant bits, to nearest, ties to even, with the Single
// exponent range.

#include <cstdint>

#include "numbers/single.h"

namespace acbus {

struct RoundedBinary {
    std::uint64_t significand = 0;  // `width` bits with the leading one; 0 for zero
    int exponent = 0;               // E: the value is significand × 2^(E − width)
};

// `magnitude` × 2^`binary_exponent`, plus a non-zero amount below
// 2^`binary_exponent` when `sticky` is set, rounded to `width` bits (at most
// 64). The sticky amount only lifts an exact tie, so with it set the magnitude
// must carry at least width + 2 bits. An exact value below 2^−128 is zero; a
// rounded one of 2^127 or more raises "Overflow".
RoundedBinary round_binary(UInt128 magnitude, int binary_exponent, bool sticky, int width);

}  // namespace acbus
