/*
 * Checks the power-of-ten table against powers computed exactly in integer limbs. The first test
 * steps one big integer through 10^k, rounds it to both significand widths and compares each row's
 * wide and single factors, including the exponent shift of the scaled-down rows. The second uses
 * the table alone: rounding a row's wide factor again must give its single factor.
 */
#include "numbers/power_of_ten.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace acbus {
namespace {

// Exact 10^k, as little-endian 32-bit limbs.
struct BigInteger {
    std::vector<std::uint32_t> limbs{1};
};

void multiply_by_ten(BigInteger& number) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : number.limbs) {
        // The carry is at most 9, so the product fits easily in 64 bits.
        const std::uint64_t product = std::uint64_t{limb} * 10 + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) number.limbs.push_back(static_cast<std::uint32_t>(carry));
}

bool bit(const BigInteger& number, int index) {
    return ((number.limbs[static_cast<std::size_t>(index / 32)] >> (index % 32)) & 1) != 0;
}

// Needs a non-zero number, or the scan would run below bit 0; powers of ten meet this.
int bit_length(const BigInteger& number) {
    int length = static_cast<int>(number.limbs.size()) * 32;
    while (!bit(number, length - 1)) --length;
    return length;
}

struct Rounded {
    std::uint64_t significand;
    int exponent;  // number ≈ significand × 2^(exponent − bits)
    bool exact;
    bool tie;
};

// To the nearest `bits`-bit significand, ties to even.
Rounded round_to_bits(const BigInteger& number, int bits) {
    const int length = bit_length(number);
    // Negative when the number is shorter than `bits`; the loop then pads with zeros. For 1 at 24
    // bits, length is 1 and cut is -23, giving 2^23 with exponent 1.
    const int cut = length - bits;  // bits below this index are rounded off
    std::uint64_t significand = 0;
    for (int i = length - 1; i >= cut; --i)
        significand = significand << 1 | (i >= 0 && bit(number, i) ? 1 : 0);
    bool half = cut >= 1 && bit(number, cut - 1);
    bool below = false;
    for (int i = 0; i < cut - 1; ++i) below = below || bit(number, i);
    int exponent = length;
    if (half && (below || (significand & 1) != 0)) ++significand;
    // Rounding up an all-ones significand carries into an extra bit; halving it loses nothing, as
    // it is then a power of two.
    if (significand == std::uint64_t{1} << bits) {
        significand >>= 1;
        ++exponent;
    }
    return Rounded{significand, exponent, !half && !below, half && !below};
}

TEST(PowerOfTenTable, EveryRowIsTenToTheKRoundedToNearest) {
    BigInteger power;
    for (int k = 0; k <= LARGEST_POWER_OF_TEN; ++k, multiply_by_ten(power)) {
        SCOPED_TRACE(k);
        const Rounded wide = round_to_bits(power, WIDE_SIGNIFICAND_BITS);
        const Rounded single = round_to_bits(power, 24);
        const int held_down = k >= FIRST_SCALED_DOWN_POWER ? SCALED_DOWN_BITS : 0;
        EXPECT_EQ(POWER_OF_TEN_TABLE[k].wide,
                  (Wide{false, wide.significand, wide.exponent - held_down}));
        EXPECT_EQ(POWER_OF_TEN_TABLE[k].single,
                  (Single{false, static_cast<std::uint32_t>(single.significand),
                          single.exponent - held_down}));
        EXPECT_EQ(wide.exact, k <= 24);
        // 10^k is 5^k × 2^k, so only 5^k must fit: 5^10 = 9765625 is below 2^24, 5^11 = 48828125
        // is not.
        EXPECT_EQ(single.exact, k <= 10);
        EXPECT_FALSE(wide.tie);
    }
}

TEST(PowerOfTenTable, WideFactorRoundedHalfUpGivesTheSingleFactor) {
    for (int k = 0; k <= LARGEST_POWER_OF_TEN; ++k) {
        SCOPED_TRACE(k);
        const Wide wide = POWER_OF_TEN_TABLE[k].wide;
        constexpr int CUT = WIDE_SIGNIFICAND_BITS - 24;
        std::uint64_t significand = (wide.significand + (std::uint64_t{1} << (CUT - 1))) >> CUT;
        int exponent = wide.exponent;
        if (significand == std::uint64_t{1} << 24) {
            significand >>= 1;
            ++exponent;
        }
        // No scaling correction here, since both factors of a row carry the same lowered exponent.
        EXPECT_EQ(POWER_OF_TEN_TABLE[k].single,
                  (Single{false, static_cast<std::uint32_t>(significand), exponent}));
    }
}

}  // namespace
}  // namespace acbus
