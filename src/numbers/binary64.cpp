#include "numbers/binary64.h"

#include <bit>
#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<double>::is_iec559, "double must be IEEE binary64");

namespace acbus {

// The value is 1.f × 2^(E−1); binary64 holds it with the biased exponent
// E − 1 + 1023 and the 23 fraction bits at the top of its 52. The Single's
// exponent field is E + 128, so the binary64 field is that field plus 894.
double to_binary64(Single value) {
    if (is_zero(value)) return 0.0;
    constexpr std::uint64_t FIELD_SHIFT = 1023 - 1 - Single::EXPONENT_BIAS;
    const std::uint64_t pattern = value.pattern();
    const std::uint64_t sign = (pattern >> 31) << 63;
    const std::uint64_t field = (pattern >> 23 & 0xFF) + FIELD_SHIFT;
    const std::uint64_t fraction = (pattern & Single::FRACTION) << (52 - 23);
    return std::bit_cast<double>(sign | field << 52 | fraction);
}

}  // namespace acbus
