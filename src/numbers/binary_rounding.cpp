/*
 * Rounds a 128-bit integer scaled by a power of two to a fixed number of significant bits,
 * adjusting the exponent to match.
 */
#include "numbers/binary_rounding.h"

#include <bit>

#include "console/runtime_error.h"

namespace acbus {
namespace {

int bit_length(UInt128 value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    if (high != 0) return 128 - std::countl_zero(high);
    return 64 - std::countl_zero(static_cast<std::uint64_t>(value));
}

}  // namespace

RoundedBinary round_binary(UInt128 magnitude, int binary_exponent, bool sticky, int width) {
    if (magnitude == 0) return {};
    const int bits = bit_length(magnitude);
    int exponent = bits + binary_exponent;
    // The exact value lies below 2^exponent, so below 2^−128 here.
    if (exponent < SINGLE_MIN_EXPONENT) return {};

    UInt128 significand;
    if (bits > width) {
        const int shift = bits - width;
        significand = magnitude >> shift;
        const UInt128 rest = magnitude - (significand << shift);
        const UInt128 half = static_cast<UInt128>(1) << (shift - 1);
        // With width 3, magnitude 9 is a tie at significand 4, which is even and stays; 11 is a
        // tie at 5 and becomes 6, for a value of 12.
        if (rest > half || (rest == half && (sticky || (significand & 1) != 0))) ++significand;
        // Rounding 15 to 3 bits carries to 8, which becomes 4 with the exponent raised to 5: 4 ×
        // 2^2 = 16.
        if (significand == (static_cast<UInt128>(1) << width)) {
            significand >>= 1;
            ++exponent;
        }
    } else {
        significand = magnitude << (width - bits);
    }
    // Tested after rounding, since the carry can raise the exponent.
    if (exponent > SINGLE_MAX_EXPONENT) raise_error(ERROR_OVERFLOW);
    return RoundedBinary{static_cast<std::uint64_t>(significand), exponent};
}

}  // namespace acbus
