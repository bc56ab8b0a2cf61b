#include "numbers/single.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cstdlib>
#include <limits>

#include "console/runtime_error.h"
#include "numbers/binary_rounding.h"
#include "numbers/exact_arithmetic.h"

// add, multiply and divide go through the host's binary32 arithmetic wherever
// it rounds exactly as a Single does. In plain form each of them is its exact
// counterpart (add(a, b) is exact_add(a, b), subtract(a, b) is
// exact_add(a, negate(b)), and so on); the binary32 result is taken only where
// it is the same Single, and the tests hold the two forms to each other. That
// rests on IEEE binary32 with
// round-to-nearest-even, the mode every program starts in and this one never
// changes, evaluated without excess precision and without value-changing
// optimisations.
static_assert(std::numeric_limits<float>::is_iec559, "float must be IEEE binary32");
static_assert(FLT_EVAL_METHOD == 0, "float operations must round to binary32 at once");
static_assert(std::numeric_limits<float>::round_style == std::round_to_nearest,
              "float operations must round to nearest");
#ifdef __FAST_MATH__
#error "the binary32 fast path needs exact IEEE arithmetic: build without -ffast-math"
#endif

namespace acbus {
namespace {

// The significand of a Single scaled to an integer: value = m × 2^(E−24).
int unit_exponent(Single value) {
    return value.exponent() - SINGLE_SIGNIFICAND_BITS;
}

// The biased exponent field of a pattern, E + 128 (0 for zero).
int exponent_field(Single value) {
    return static_cast<int>(value.pattern() >> 23 & 0xFF);
}

// A Single with E from −125 on is a normal binary32 with the biased exponent
// E + 126, the same fraction and the same sign: its pattern less 2 << 23.
constexpr std::uint32_t BINARY32_OFFSET = std::uint32_t{2} << 23;
constexpr int BINARY32_BIAS = Single::EXPONENT_BIAS - 2;

// The operands as binary32, and whether both are non-zero and normal there
// (E from −125 on, an exponent field from 3 on; zero's field is 0). In plain
// form `usable` is exponent_field(a) >= 3 && exponent_field(b) >= 3: the two
// differences are ORed, so that one sign test sees either of them below 0.
// Where `usable` is false the floats are not the operands and are not used.
struct Binary32Operands {
    float a;
    float b;
    bool usable;
};

Binary32Operands binary32_operands(Single a, Single b) {
    const int lowest_field = Single::EXPONENT_BIAS - 125;
    const bool usable =
        ((exponent_field(a) - lowest_field) | (exponent_field(b) - lowest_field)) >= 0;
    return {std::bit_cast<float>(a.pattern() - BINARY32_OFFSET),
            std::bit_cast<float>(b.pattern() - BINARY32_OFFSET), usable};
}

// The binary32 result as a Single, where it is the Single result too: from
// 2^−125 up to below 2^127, so that the exact value lay in the normal range of
// both. Below that binary32 rounds to fewer bits (even 2^−126 itself may be a
// rounded subnormal); from 2^127 on a Single overflows. The rest is left to
// the exact arithmetic. The doubled pattern has lost the sign, so that one
// comparison tests both ends. In plain form, with the binary32 exponent field
// e = bits >> 23 & 0xFF: 2 <= e && e <= 253 (2^−125 ≤ |result| < 2^127; e = 255,
// an infinity or a not-a-number, is out too). The doubled pattern holds e in
// its top 8 bits, and the unsigned difference wraps below LOWEST, so
// twice − LOWEST < BEYOND − LOWEST is the same pair of tests.
bool from_binary32(float result, Single& value) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(result);
    const std::uint32_t twice = bits + bits;
    constexpr std::uint32_t LOWEST = std::uint32_t{2} << 24;
    constexpr std::uint32_t BEYOND = std::uint32_t{SINGLE_MAX_EXPONENT + BINARY32_BIAS + 1} << 24;
    if (twice - LOWEST >= BEYOND - LOWEST) return false;
    value = Single::from_pattern(bits + BINARY32_OFFSET);
    return true;
}

// Exponents more than 24 apart take the exact arithmetic's rule, which keeps
// the larger operand even where binary32 would round below it. In plain form:
// std::abs(a.exponent() − b.exponent()) <= 24; the fields differ as the
// exponents do, and the shift by 24 makes the two-sided test one unsigned one.
bool within_gap(Single a, Single b) {
    return static_cast<unsigned>(exponent_field(a) - exponent_field(b) + SINGLE_SIGNIFICAND_BITS) <=
           2 * SINGLE_SIGNIFICAND_BITS;
}

}  // namespace

// Single{!value.negative(), value.significand(), value.exponent()}: the sign
// bit flipped.
Single negate(Single value) {
    if (is_zero(value)) return value;
    return Single::from_pattern(value.pattern() ^ (std::uint32_t{1} << 31));
}

Single round_to_single(bool negative, UInt128 magnitude, int binary_exponent, bool sticky) {
    const RoundedBinary rounded =
        round_binary(magnitude, binary_exponent, sticky, SINGLE_SIGNIFICAND_BITS);
    if (rounded.significand == 0) return SINGLE_ZERO;
    return Single{negative, static_cast<std::uint32_t>(rounded.significand), rounded.exponent};
}

Single single_from_integer(std::int64_t value) {
    const bool negative = value < 0;
    const auto magnitude =
        negative ? static_cast<UInt128>(-(value + 1)) + 1 : static_cast<UInt128>(value);
    // Below 2^24 the whole number is its own significand, only shifted.
    if (magnitude != 0 && magnitude < (UInt128{1} << SINGLE_SIGNIFICAND_BITS)) {
        const auto small = static_cast<std::uint32_t>(magnitude);
        const int bits = 32 - std::countl_zero(small);
        return Single{negative, small << (SINGLE_SIGNIFICAND_BITS - bits), bits};
    }
    return round_to_single(negative, magnitude, 0);
}

Single exact_add(Single a, Single b) {
    if (is_zero(a)) return b;
    if (is_zero(b)) return a;
    // Operands too far apart leave the larger one unchanged, without rounding.
    if (a.exponent() - b.exponent() > SINGLE_SIGNIFICAND_BITS) return a;
    if (b.exponent() - a.exponent() > SINGLE_SIGNIFICAND_BITS) return b;

    const int low = std::min(a.exponent(), b.exponent());
    const auto aligned = [low](Single s) {
        const auto magnitude = static_cast<std::int64_t>(s.significand()) << (s.exponent() - low);
        return s.negative() ? -magnitude : magnitude;
    };
    const std::int64_t sum = aligned(a) + aligned(b);
    if (sum == 0) return SINGLE_ZERO;
    return round_to_single(sum < 0, static_cast<UInt128>(std::llabs(sum)),
                           low - SINGLE_SIGNIFICAND_BITS);
}

Single add(Single a, Single b) {
    const Binary32Operands x = binary32_operands(a, b);
    Single sum;
    if (x.usable && within_gap(a, b) && from_binary32(x.a + x.b, sum)) [[likely]]
        return sum;
    return exact_add(a, b);
}

Single subtract(Single a, Single b) {
    const Binary32Operands x = binary32_operands(a, b);
    Single difference;
    if (x.usable && within_gap(a, b) && from_binary32(x.a - x.b, difference)) [[likely]]
        return difference;
    return exact_add(a, negate(b));
}

// A product or quotient of operands in range is never zero, so binary32's
// sign is the Single's.
Single multiply(Single a, Single b) {
    const Binary32Operands x = binary32_operands(a, b);
    Single product;
    if (x.usable && from_binary32(x.a * x.b, product)) [[likely]]
        return product;
    return exact_multiply(a, b);
}

Single divide(Single a, Single b) {
    const Binary32Operands x = binary32_operands(a, b);
    Single quotient;
    if (x.usable && from_binary32(x.a / x.b, quotient)) [[likely]]
        return quotient;
    return exact_divide(a, b);
}

Single exact_multiply(Single a, Single b) {
    if (is_zero(a) || is_zero(b)) return SINGLE_ZERO;
    const auto product = static_cast<UInt128>(a.significand()) * b.significand();
    return round_to_single(a.negative() != b.negative(), product,
                           unit_exponent(a) + unit_exponent(b));
}

Single exact_divide(Single a, Single b) {
    if (is_zero(b)) raise_error(ERROR_DIVISION_BY_ZERO);
    if (is_zero(a)) return SINGLE_ZERO;
    // 40 extra bits give a quotient of at least 40 bits; the remainder is the
    // sticky part below it.
    constexpr int EXTRA_BITS = 40;
    const std::uint64_t dividend = static_cast<std::uint64_t>(a.significand()) << EXTRA_BITS;
    const std::uint64_t quotient = dividend / b.significand();
    const bool sticky = dividend % b.significand() != 0;
    return round_to_single(a.negative() != b.negative(), quotient,
                           a.exponent() - b.exponent() - EXTRA_BITS, sticky);
}

// Single{a.negative(), a.significand(), a.exponent() + n}: n added to the
// exponent field.
Single scale_by_power_of_two(Single a, int n) {
    if (is_zero(a)) return a;
    if (a.exponent() + n > SINGLE_MAX_EXPONENT) raise_error(ERROR_OVERFLOW);
    return Single::from_pattern(a.pattern() + (static_cast<std::uint32_t>(n) << 23));
}

Ordering compare(Single a, Single b) {
    const auto signum = [](Single s) { return is_zero(s) ? 0 : (s.negative() ? -1 : 1); };
    if (signum(a) != signum(b)) return signum(a) < signum(b) ? Ordering::less : Ordering::greater;
    if (is_zero(a)) return Ordering::equal;
    Ordering by_magnitude = Ordering::equal;
    if (a.exponent() != b.exponent()) {
        by_magnitude = a.exponent() < b.exponent() ? Ordering::less : Ordering::greater;
    } else if (a.significand() != b.significand()) {
        by_magnitude = a.significand() < b.significand() ? Ordering::less : Ordering::greater;
    }
    if (!a.negative() || by_magnitude == Ordering::equal) return by_magnitude;
    return by_magnitude == Ordering::less ? Ordering::greater : Ordering::less;
}

}  // namespace acbus
