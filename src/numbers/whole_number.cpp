#include "numbers/whole_number.h"

namespace acbus {

std::optional<Int128> whole_number(Single value) {
    if (is_zero(value)) return 0;
    // value = m × 2^shift with the integer significand m.
    const int shift = value.exponent() - SINGLE_SIGNIFICAND_BITS;
    Int128 magnitude = value.significand();
    if (shift >= 0) {
        magnitude <<= shift;
    } else {
        // From shift −24 on the value lies below 1; above it, the bits of m
        // below the point must all be zero.
        if (shift <= -SINGLE_SIGNIFICAND_BITS || (value.significand() & ((1u << -shift) - 1)) != 0)
            return std::nullopt;
        magnitude >>= -shift;
    }
    return value.negative() ? -magnitude : magnitude;
}

}  // namespace acbus
