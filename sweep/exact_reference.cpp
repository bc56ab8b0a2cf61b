#include "sweep/exact_reference.h"

#include <array>
#include <bit>
#include <cassert>

namespace acbus::sweep {
namespace {

constexpr std::array<UInt128, 56> powers(UInt128 base) {
    std::array<UInt128, 56> table{};
    table[0] = 1;
    for (std::size_t i = 1; i < table.size(); ++i) table[i] = table[i - 1] * base;
    return table;
}

// 5^55 and 10^38 are the last powers that 128 bits hold.
constexpr std::array<UInt128, 56> POWERS_OF_FIVE = powers(5);
constexpr std::array<UInt128, 56> POWERS_OF_TEN = powers(10);

int bit_length(UInt128 n) {
    const auto high = static_cast<std::uint64_t>(n >> 64);
    const auto low = static_cast<std::uint64_t>(n);
    if (high != 0) return 128 - __builtin_clzll(high);
    return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

__extension__ typedef __int128 Int128;

struct Quotient {
    std::uint64_t quotient;
    UInt128 remainder;
};

// floor(n / d) and n mod d for a dividend n that may need more than 128 bits:
// it comes as n mod 2^128 and as n to the 53 bits of a double. With n / d
// below 2^40 the estimate from doubles is off by one at most, and with d below
// 2^125 the remainder of such an estimate still fits 128 bits with its sign,
// so whole divisors put it right exactly.
Quotient exact_quotient(UInt128 n_wrapped, double n_approx, UInt128 d) {
    assert(d != 0 && bit_length(d) <= 125);
    const double estimate = n_approx / static_cast<double>(d);
    assert(estimate >= 0 && estimate < 0x1p40);
    std::uint64_t q = static_cast<std::uint64_t>(estimate);
    Int128 r = static_cast<Int128>(n_wrapped - UInt128{q} * d);
    const Int128 divisor = static_cast<Int128>(d);
    while (r < 0) {
        --q;
        r += divisor;
    }
    while (r >= divisor) {
        ++q;
        r -= divisor;
    }
    return {q, static_cast<UInt128>(r)};
}

std::uint64_t rounded_to_even(Quotient q, UInt128 d) {
    const UInt128 twice = q.remainder * 2;
    if (twice > d || (twice == d && (q.quotient & 1) != 0)) return q.quotient + 1;
    return q.quotient;
}

// The order of (n + f) × 2^b with 0 ≤ f < 1, f > 0 exactly when `sticky`;
// n has at least 25 bits whenever `sticky` is set.
// 2^e exactly, for e from −1022 to 1023.
double power_of_two(int e) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(1023 + e) << 52);
}

std::int64_t rounded_order(bool negative, UInt128 n, int b, bool sticky) {
    int length = bit_length(n);
    // The value lies in [2^(length−1+b), 2^(length+b)).
    if (length + b <= -128) return 0;
    std::uint64_t m;
    if (length <= 24) {
        assert(!sticky);
        m = static_cast<std::uint64_t>(n << (24 - length));
    } else {
        const int shift = length - 24;
        m = static_cast<std::uint64_t>(n >> shift);
        const UInt128 rest = n & ((UInt128{1} << shift) - 1);
        const UInt128 half = UInt128{1} << (shift - 1);
        if (rest > half || (rest == half && (sticky || (m & 1) != 0))) ++m;
        if (m == std::uint64_t{1} << 24) {
            m >>= 1;
            ++length;
        }
    }
    const int exponent = length + b;
    if (exponent > SINGLE_MAX_EXPONENT) return negative ? -OVERFLOW_ORDER : OVERFLOW_ORDER;
    return single_order({negative, static_cast<std::uint32_t>(m), exponent});
}

}  // namespace

std::int64_t single_order(Single value) {
    if (is_zero(value)) return 0;
    const std::int64_t order = (std::int64_t{value.exponent()} - SINGLE_MIN_EXPONENT) * (1 << 23) +
                               (value.significand() - SIGNIFICAND_LEAD) + 1;
    return value.negative() ? -order : order;
}

int decimal_power_for(int binary_exponent) {
    const int k = binary_exponent - 1;
    // 2^k × 10^p ≥ 2^24, split into powers of two and of five.
    const auto reaches = [k](int p) {
        if (p >= 0) {
            const int a = 24 - k - p;  // 5^p ≥ 2^a
            return a <= 0 || (a < 128 && POWERS_OF_FIVE[p] >= (UInt128{1} << a));
        }
        const int a = k - 24 + p;  // 2^a ≥ 5^−p
        return a >= 128 || (a >= 0 && (UInt128{1} << a) >= POWERS_OF_FIVE[-p]);
    };
    int p = -55;
    while (!reaches(p)) ++p;
    return p;
}

std::uint64_t scaled_to_integer(Single value, int p) {
    const std::uint64_t f = value.significand();
    if (p >= 0) {
        // f × 5^p × 2^(E − 24 + p)
        const int e2 = value.exponent() - 24 + p;
        if (e2 >= 0) return static_cast<std::uint64_t>((f * POWERS_OF_FIVE[p]) << e2);
        const UInt128 d = UInt128{1} << -e2;
        const Quotient q =
            exact_quotient(f * POWERS_OF_FIVE[p],
                           static_cast<double>(f) * static_cast<double>(POWERS_OF_FIVE[p]), d);
        return rounded_to_even(q, d);
    }
    // f × 2^(E − 24 + p) / 5^−p, where the power of two is never a fraction.
    const int e2 = value.exponent() - 24 + p;
    assert(e2 >= 0 && e2 < 100);
    const UInt128 d = POWERS_OF_FIVE[-p];
    const Quotient q =
        exact_quotient(UInt128{f} << e2, static_cast<double>(f) * power_of_two(e2), d);
    return rounded_to_even(q, d);
}

std::int64_t nearest_single_order(bool negative, std::uint32_t digits, int x) {
    assert(x >= -45 && x <= 38);
    if (digits == 0) return 0;
    if (x >= 0) {
        UInt128 n;
        if (__builtin_mul_overflow(UInt128{digits}, POWERS_OF_TEN[x], &n)) {
            return negative ? -OVERFLOW_ORDER : OVERFLOW_ORDER;
        }
        return rounded_order(negative, n, 0, false);
    }
    // digits / 10^q = digits × 2^s / 5^q × 2^(−s−q), with s chosen so that the
    // quotient has 25 or 26 bits: one or two below the rounding position, and
    // the remainder for the rest.
    const int q = -x;
    const UInt128 d = POWERS_OF_FIVE[q];
    const int s = 25 + bit_length(d) - bit_length(digits);
    const UInt128 n_wrapped = s >= 128 ? 0 : UInt128{digits} << s;
    const Quotient quotient = exact_quotient(n_wrapped, digits * power_of_two(s), d);
    return rounded_order(negative, quotient.quotient, -s - q, quotient.remainder != 0);
}

}  // namespace acbus::sweep
