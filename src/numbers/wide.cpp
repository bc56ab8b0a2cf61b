#include "numbers/wide.h"

#include "numbers/binary_rounding.h"

namespace acbus {
namespace {

// The significand of a Wide scaled to an integer: value = m × 2^(E−56).
int unit_exponent(Wide value) {
    return value.exponent - WIDE_SIGNIFICAND_BITS;
}

// The value `magnitude` × 2^`binary_exponent`, plus a non-zero amount below
// its last bit when `sticky` is set, rounded to 56 bits. The extra amount only
// matters where the bits cut off are exactly half a unit: it lifts that tie.
Wide round_to_wide(bool negative, UInt128 magnitude, int binary_exponent, bool sticky) {
    const RoundedBinary rounded =
        round_binary(magnitude, binary_exponent, sticky, WIDE_SIGNIFICAND_BITS);
    if (rounded.significand == 0) return Wide{};
    return Wide{negative, rounded.significand, rounded.exponent};
}

}  // namespace

Wide wide_from_digits(bool negative, std::uint64_t digits, bool sticky) {
    return round_to_wide(negative, digits, 0, sticky);
}

Wide multiply(Wide a, Wide b) {
    if (a.significand == 0 || b.significand == 0) return Wide{};
    const auto product = static_cast<UInt128>(a.significand) * b.significand;
    return round_to_wide(a.negative != b.negative, product, unit_exponent(a) + unit_exponent(b),
                         false);
}

Wide divide(Wide a, Wide b) {
    if (a.significand == 0) return Wide{};
    // 64 extra bits give a quotient of at least 64 bits, well past the 56
    // kept; the remainder is the sticky part below it.
    constexpr int EXTRA_BITS = 64;
    const UInt128 dividend = static_cast<UInt128>(a.significand) << EXTRA_BITS;
    const UInt128 quotient = dividend / b.significand;
    const bool sticky = dividend % b.significand != 0;
    return round_to_wide(a.negative != b.negative, quotient, a.exponent - b.exponent - EXTRA_BITS,
                         sticky);
}

Single round_to_single(Wide value) {
    return round_to_single(value.negative, value.significand, unit_exponent(value));
}

}  // namespace acbus
