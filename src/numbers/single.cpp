#include "numbers/single.h"

#include <algorithm>
#include <cstdlib>

#include "console/runtime_error.h"
#include "numbers/binary_rounding.h"

namespace acbus {
namespace {

constexpr int SIGNIFICAND_BITS = 24;

// The significand of a Single scaled to an integer: value = m × 2^(E−24).
int unit_exponent(Single value) {
    return value.exponent - SIGNIFICAND_BITS;
}

}  // namespace

Single negate(Single value) {
    if (is_zero(value)) return value;
    value.negative = !value.negative;
    return value;
}

Single round_to_single(bool negative, UInt128 magnitude, int binary_exponent, bool sticky) {
    const RoundedBinary rounded =
        round_binary(magnitude, binary_exponent, sticky, SIGNIFICAND_BITS);
    if (rounded.significand == 0) return SINGLE_ZERO;
    return Single{negative, static_cast<std::uint32_t>(rounded.significand), rounded.exponent};
}

Single single_from_integer(std::int64_t value) {
    const bool negative = value < 0;
    const auto magnitude =
        negative ? static_cast<UInt128>(-(value + 1)) + 1 : static_cast<UInt128>(value);
    return round_to_single(negative, magnitude, 0);
}

Single add(Single a, Single b) {
    if (is_zero(a)) return b;
    if (is_zero(b)) return a;
    // Operands too far apart leave the larger one unchanged, without rounding.
    if (a.exponent - b.exponent > SIGNIFICAND_BITS) return a;
    if (b.exponent - a.exponent > SIGNIFICAND_BITS) return b;

    const int low = std::min(a.exponent, b.exponent);
    const auto aligned = [low](Single s) {
        const auto magnitude = static_cast<std::int64_t>(s.significand) << (s.exponent - low);
        return s.negative ? -magnitude : magnitude;
    };
    const std::int64_t sum = aligned(a) + aligned(b);
    if (sum == 0) return SINGLE_ZERO;
    return round_to_single(sum < 0, static_cast<UInt128>(std::llabs(sum)), low - SIGNIFICAND_BITS);
}

Single subtract(Single a, Single b) {
    return add(a, negate(b));
}

Single multiply(Single a, Single b) {
    if (is_zero(a) || is_zero(b)) return SINGLE_ZERO;
    const auto product = static_cast<UInt128>(a.significand) * b.significand;
    return round_to_single(a.negative != b.negative, product, unit_exponent(a) + unit_exponent(b));
}

Single divide(Single a, Single b) {
    if (is_zero(b)) raise_error(ERROR_DIVISION_BY_ZERO);
    if (is_zero(a)) return SINGLE_ZERO;
    // 40 extra bits give a quotient of at least 40 bits; the remainder is the
    // sticky part below it.
    constexpr int EXTRA_BITS = 40;
    const std::uint64_t dividend = static_cast<std::uint64_t>(a.significand) << EXTRA_BITS;
    const std::uint64_t quotient = dividend / b.significand;
    const bool sticky = dividend % b.significand != 0;
    return round_to_single(a.negative != b.negative, quotient, a.exponent - b.exponent - EXTRA_BITS,
                           sticky);
}

Single scale_by_power_of_two(Single a, int n) {
    if (is_zero(a)) return a;
    if (a.exponent + n > SINGLE_MAX_EXPONENT) raise_error(ERROR_OVERFLOW);
    a.exponent += n;
    return a;
}

Ordering compare(Single a, Single b) {
    const auto signum = [](Single s) { return is_zero(s) ? 0 : (s.negative ? -1 : 1); };
    if (signum(a) != signum(b)) return signum(a) < signum(b) ? Ordering::less : Ordering::greater;
    if (is_zero(a)) return Ordering::equal;
    Ordering by_magnitude = Ordering::equal;
    if (a.exponent != b.exponent) {
        by_magnitude = a.exponent < b.exponent ? Ordering::less : Ordering::greater;
    } else if (a.significand != b.significand) {
        by_magnitude = a.significand < b.significand ? Ordering::less : Ordering::greater;
    }
    if (!a.negative || by_magnitude == Ordering::equal) return by_magnitude;
    return by_magnitude == Ordering::less ? Ordering::greater : Ordering::less;
}

}  // namespace acbus
