/*
 * Compares a measured interval with a sum of Singles in 128-bit whole numbers, so that the answer
 * carries no rounding. compare_interval brings both sides to a common denominator and a common
 * power of two, then compares two integers. Its products, sums and shifts go through the checked
 * helpers, which throw instead of wrapping. interval_ns goes through long double and does round.
 */
#include "waveforms/exact_interval.h"

#include <algorithm>
#include <stdexcept>

namespace acbus {
namespace {

__extension__ typedef __int128 Int128;

Int128 checked_multiply(Int128 a, Int128 b) {
    Int128 product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        throw std::range_error("an interval beyond the exact comparison's reach");
    return product;
}

Int128 checked_add(Int128 a, Int128 b) {
    Int128 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        throw std::range_error("an interval beyond the exact comparison's reach");
    return sum;
}

Int128 checked_shift(Int128 a, int bits) {
    // The cap is tested first, since 1 << 125 still fits a signed 128-bit integer and a shift by
    // 128 would be undefined. Multiplying by the power lets the overflow test catch lost bits.
    if (bits > 125) throw std::range_error("an interval beyond the exact comparison's reach");
    return checked_multiply(a, Int128{1} << bits);
}

}  // namespace

int compare_interval(const TickInterval& interval, const TimeBase& base,
                     std::initializer_list<Single> terms) {
    // interval ns = (ticks × d + n) × num / (d × den); term = ±m × 2^(E − 24).
    // Both times d × den × 2^−low, low the least power of two of the terms.
    int low = 0;
    // low starts at 0 and can only fall, so no shift count below is negative. A term of exponent 5
    // gives 5 − 24 = −19, and the left side is then shifted up by 19.
    for (Single term : terms)
        if (term.significand() != 0) low = std::min(low, term.exponent() - SINGLE_SIGNIFICAND_BITS);
    const Int128 d = static_cast<Int128>(interval.offset_denominator);
    const Int128 in_offsets =
        checked_add(checked_multiply(interval.ticks, d), interval.offset_numerator);
    const Int128 left =
        checked_shift(checked_multiply(in_offsets, static_cast<Int128>(base.ns_numerator)), -low);
    Int128 right = 0;
    const Int128 scale = checked_multiply(d, static_cast<Int128>(base.ns_denominator));
    for (Single term : terms) {
        if (term.significand() == 0) continue;
        const Int128 significand =
            term.negative() ? -Int128{term.significand()} : Int128{term.significand()};
        right = checked_add(
            right, checked_multiply(
                       checked_shift(significand, term.exponent() - SINGLE_SIGNIFICAND_BITS - low),
                       scale));
    }
    return left < right ? -1 : left > right ? 1 : 0;
}

double interval_ns(const TickInterval& interval, const TimeBase& base) {
    const long double ticks = static_cast<long double>(interval.ticks) +
                              static_cast<long double>(interval.offset_numerator) /
                                  static_cast<long double>(interval.offset_denominator);
    return static_cast<double>(ticks * static_cast<long double>(base.ns_numerator) /
                               static_cast<long double>(base.ns_denominator));
}

}  // namespace acbus
