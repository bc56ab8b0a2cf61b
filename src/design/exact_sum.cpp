#include "design/exact_sum.h"

#include <bit>
#include <cmath>

namespace acbus {
namespace {

constexpr int WORDS = 5;
constexpr int UNIT_EXPONENT = -151;  // the value of the lowest bit is 2^−151

// The magnitude of a Single in units of 2^−151: m × 2^(E − 24 + 151).
ExactSum magnitude_of(Single value) {
    ExactSum sum;
    if (is_zero(value)) return sum;
    const int shift = value.exponent() - 24 - UNIT_EXPONENT;  // 0 to 254
    const std::uint64_t m = value.significand();
    const int word = shift / 64;
    const int bit = shift % 64;
    sum.words[word] = m << bit;
    if (bit > 40 && word + 1 < WORDS) sum.words[word + 1] = m >> (64 - bit);
    return sum;
}

void add_words(ExactSum& sum, const ExactSum& more) {
    unsigned carry = 0;
    for (int i = 0; i < WORDS; ++i) {
        const std::uint64_t partial = sum.words[i] + more.words[i];
        const unsigned carry_out = partial < sum.words[i];
        sum.words[i] = partial + carry;
        carry = carry_out | (sum.words[i] < partial);
    }
}

void subtract_words(ExactSum& sum, const ExactSum& less) {
    unsigned borrow = 0;
    for (int i = 0; i < WORDS; ++i) {
        const std::uint64_t partial = sum.words[i] - less.words[i];
        const unsigned borrow_out = sum.words[i] < less.words[i];
        sum.words[i] = partial - borrow;
        borrow = borrow_out | (partial < borrow);
    }
}

bool negative(const ExactSum& sum) {
    return sum.words[WORDS - 1] >> 63 != 0;
}

ExactSum shifted_left(const ExactSum& sum, int bits) {
    ExactSum out;
    for (int i = WORDS - 1; i >= 0; --i) {
        out.words[i] = sum.words[i] << bits;
        if (i > 0) out.words[i] |= sum.words[i - 1] >> (64 - bits);
    }
    return out;
}

bool all_zero(const ExactSum& sum) {
    for (std::uint64_t word : sum.words)
        if (word != 0) return false;
    return true;
}

// The quotient of a division by 10, and the remainder as the result.
unsigned divide_by_ten(ExactSum& sum) {
    std::uint64_t remainder = 0;
    for (int i = WORDS - 1; i >= 0; --i) {
        // Two halves of 32 bits, each with the remainder (below 10) above it.
        const std::uint64_t high = remainder << 32 | sum.words[i] >> 32;
        const std::uint64_t low = (high % 10) << 32 | (sum.words[i] & 0xFFFFFFFF);
        sum.words[i] = (high / 10) << 32 | low / 10;
        remainder = low % 10;
    }
    return static_cast<unsigned>(remainder);
}

}  // namespace

ExactSum exact_sum_of(Single value) {
    ExactSum sum;
    add_to(sum, value);
    return sum;
}

void add_to(ExactSum& sum, Single value) {
    if (value.negative())
        subtract_words(sum, magnitude_of(value));
    else
        add_words(sum, magnitude_of(value));
}

void subtract_from(ExactSum& sum, Single value) {
    if (value.negative())
        add_words(sum, magnitude_of(value));
    else
        subtract_words(sum, magnitude_of(value));
}

ExactSum difference(const ExactSum& a, const ExactSum& b) {
    ExactSum result = a;
    subtract_words(result, b);
    return result;
}

int sign_of(const ExactSum& sum) {
    if (negative(sum)) return -1;
    for (std::uint64_t word : sum.words)
        if (word != 0) return 1;
    return 0;
}

double nearest_binary64(const ExactSum& sum) {
    const bool minus = negative(sum);
    const ExactSum magnitude = minus ? difference(ExactSum{}, sum) : sum;
    int top = WORDS - 1;
    while (top >= 0 && magnitude.words[top] == 0) --top;
    if (top < 0) return 0.0;
    // The 64 bits from the leading one down, with every bit below them folded
    // into the lowest as a sticky bit: that bit lies 10 places below the
    // rounding place of a binary64, so the hardware's conversion of the
    // window rounds the whole value correctly. A value of fewer than 64 bits
    // is its window.
    const int leading = top * 64 + 63 - std::countl_zero(magnitude.words[top]);
    const int low = leading < 63 ? 0 : leading - 63;
    const int word = low / 64;
    const int bit = low % 64;
    std::uint64_t window = magnitude.words[word] >> bit;
    if (bit != 0 && word + 1 < WORDS) window |= magnitude.words[word + 1] << (64 - bit);
    bool sticky = bit != 0 && (magnitude.words[word] & ((std::uint64_t{1} << bit) - 1)) != 0;
    for (int i = 0; i < word; ++i) sticky = sticky || magnitude.words[i] != 0;
    const double rounded = std::ldexp(static_cast<double>(window | sticky), low + UNIT_EXPONENT);
    return minus ? -rounded : rounded;
}

DecimalTenths in_tenths(const ExactSum& sum) {
    DecimalTenths out;
    out.negative = negative(sum);
    const ExactSum magnitude = out.negative ? difference(ExactSum{}, sum) : sum;
    // Ten times the magnitude stays below 2^285, within the 320 bits; its
    // units at 2^−151 split into whole tenths and what lies below a tenth.
    ExactSum tenths = shifted_left(magnitude, 3);
    add_words(tenths, shifted_left(magnitude, 1));
    constexpr int POINT = -UNIT_EXPONENT;  // 151 bits below the point
    constexpr int POINT_WORD = POINT / 64;
    constexpr int POINT_BIT = POINT % 64;
    const std::uint64_t half = std::uint64_t{1} << (POINT_BIT - 1);
    const std::uint64_t below_word = tenths.words[POINT_WORD] & ((half << 1) - 1);
    bool lower_bits = below_word & (half - 1);
    for (int i = 0; i < POINT_WORD; ++i) lower_bits = lower_bits || tenths.words[i] != 0;
    if (below_word & half)
        out.below = lower_bits ? BelowTenths::over_half : BelowTenths::half;
    else
        out.below = lower_bits ? BelowTenths::under_half : BelowTenths::nothing;
    ExactSum whole;
    for (int i = POINT_WORD; i < WORDS; ++i) {
        whole.words[i - POINT_WORD] = tenths.words[i] >> POINT_BIT;
        if (i + 1 < WORDS) whole.words[i - POINT_WORD] |= tenths.words[i + 1] << (64 - POINT_BIT);
    }
    do {
        out.whole_tenths.insert(out.whole_tenths.begin(),
                                static_cast<char>('0' + divide_by_ten(whole)));
    } while (!all_zero(whole));
    return out;
}

}  // namespace acbus
