#include "print/decimal_digits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "numbers/single.h"
#include "support/digit_string.h"
#include "support/exact_value.h"

namespace acbus {
namespace {
using testing::from_float;

// A natural number in 32-bit limbs, least significant first, with no leading
// zero limbs: just enough to hold powers of ten up to 10^46 exactly.
using Natural = std::vector<std::uint32_t>;

Natural natural(std::uint64_t value) {
    Natural n;
    for (; value != 0; value >>= 32) n.push_back(static_cast<std::uint32_t>(value));
    return n;
}

Natural times(const Natural& a, std::uint32_t factor) {
    Natural product;
    std::uint64_t carry = 0;
    for (const std::uint32_t limb : a) {
        carry += std::uint64_t{limb} * factor;
        product.push_back(static_cast<std::uint32_t>(carry));
        carry >>= 32;
    }
    if (carry != 0) product.push_back(static_cast<std::uint32_t>(carry));
    while (!product.empty() && product.back() == 0) product.pop_back();
    return product;
}

Natural shifted_left(const Natural& a, int bits) {
    if (a.empty()) return a;
    Natural shifted(static_cast<std::size_t>(bits / 32), 0);
    const int within = bits % 32;
    std::uint32_t carry = 0;
    for (const std::uint32_t limb : a) {
        shifted.push_back((limb << within) | carry);
        carry = within == 0 ? 0 : limb >> (32 - within);
    }
    if (carry != 0) shifted.push_back(carry);
    return shifted;
}

int compare(const Natural& a, const Natural& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

Natural minus(const Natural& a, const Natural& b) {  // a ≥ b
    Natural difference;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t limb = std::int64_t{a[i]} - borrow - (i < b.size() ? b[i] : 0);
        borrow = limb < 0 ? 1 : 0;
        difference.push_back(static_cast<std::uint32_t>(limb + (borrow << 32)));
    }
    while (!difference.empty() && difference.back() == 0) difference.pop_back();
    return difference;
}

Natural power_of_ten_exact(int exponent) {
    Natural n = natural(1);
    for (int i = 0; i < exponent; ++i) n = times(n, 10);
    return n;
}

// M and j with M × 2^j ≤ numerator / denominator < (M + 1) × 2^j and
// 2^31 ≤ M < 2^32, by scaling and long division.
TruncatedPowerOfTen truncated_significand(Natural numerator, Natural denominator) {
    int j = 0;
    while (compare(numerator, shifted_left(denominator, 32)) >= 0) {
        denominator = shifted_left(denominator, 1);
        ++j;
    }
    while (compare(numerator, shifted_left(denominator, 31)) < 0) {
        numerator = shifted_left(numerator, 1);
        --j;
    }
    std::uint32_t m = 0;
    for (int bit = 31; bit >= 0; --bit) {
        const Natural part = shifted_left(denominator, bit);
        if (compare(numerator, part) >= 0) {
            numerator = minus(numerator, part);
            m |= 1u << bit;
        }
    }
    return {m, j};
}

TEST(PowersOfTen, EveryEntryIsTheTruncatedExactPower) {
    for (int p = POWER_OF_TEN_MIN; p <= POWER_OF_TEN_MAX; ++p) {
        const TruncatedPowerOfTen expected =
            p >= 0 ? truncated_significand(power_of_ten_exact(p), natural(1))
                   : truncated_significand(natural(1), power_of_ten_exact(-p));
        const TruncatedPowerOfTen entry = power_of_ten(p);
        EXPECT_EQ(entry.significand, expected.significand) << "10^" << p;
        EXPECT_EQ(entry.binary_exponent, expected.binary_exponent) << "10^" << p;
    }
}

TEST(PowersOfTen, KnownRows) {
    const struct {
        int p;
        std::uint32_t significand;
        int binary_exponent;
    } rows[] = {{-30, 0xA2425FF7, -131}, {-1, 0xCCCCCCCC, -35}, {0, 0x80000000, -31},
                {1, 0xA0000000, -28},    {7, 0x98968000, -8},   {10, 0x9502F900, 2},
                {14, 0xB5E620F4, 15},    {46, 0xE0352F62, 121}};
    for (const auto& row : rows) {
        EXPECT_EQ(power_of_ten(row.p).significand, row.significand) << "10^" << row.p;
        EXPECT_EQ(power_of_ten(row.p).binary_exponent, row.binary_exponent) << "10^" << row.p;
    }
}

TEST(DecimalDigits, Examples) {
    const struct {
        Single value;
        DecimalDigits expected;
    } rows[] = {
        {single_from_integer(16), {' ', "160000000", -7}},
        {single_from_integer(-16), {'-', "160000000", -7}},
        {from_float(0.25f), {' ', "25000000", -8}},
        {SINGLE_MAX, {' ', "170141173", 30}},
        {SINGLE_ZERO, {' ', "0", 0}},
        // A zero with its sign bit set is still plain zero.
        {Single{true, 0, 0}, {' ', "0", 0}},
    };
    for (const auto& row : rows) {
        const DecimalDigits d = decimal_digits(row.value);
        EXPECT_EQ(d, row.expected) << testing::exact_decimal(row.value) << " gave " << d.sign
                                   << d.digits << "E" << d.exponent;
    }
}

// The digits come from a fixed-point product with a truncated power of ten,
// rounded once in binary: they can differ from the exact value's nearest
// digits in the last place.
TEST(DecimalDigits, KeepTheRoundingOfTheFixedPointProduct) {
    const struct {
        const char* name;
        Single value;
        DecimalDigits expected;
    } rows[] = {
        // Exactly 252938649.6 × 10^3; the truncated 10^−3 makes it 252938649.
        {"252938649600", Single{false, 15438150, 38}, {' ', "252938649", 3}},
        // Exactly 86295.5546875, rounded in binary to 86295.555.
        {"86295.5546875", from_float(86295.5546875f), {' ', "86295555", -3}},
        // Exactly 100195312.5 × 10^−8: the tie goes to the even digit.
        {"1.001953125", from_float(1.001953125f), {' ', "100195312", -8}},
    };
    for (const auto& row : rows) {
        const DecimalDigits d = decimal_digits(row.value);
        EXPECT_EQ(d, row.expected) << row.name << " gave " << d.digits << "E" << d.exponent;
    }
}

// For non-zero v with digits N and exponent x, N is one of the two integers
// nearest to the exact v × 10^−x: |N × 10^x − v| < 10^x.
void expect_within_one_unit(Single value) {
    const DecimalDigits d = decimal_digits(value);
    ASSERT_TRUE(d.digits.size() == 8 || d.digits.size() == 9)
        << testing::exact_decimal(value) << " gave " << d.digits;
    ASSERT_NE(d.digits[0], '0');
    ASSERT_EQ(d.sign, value.negative() ? '-' : ' ');
    const std::uint32_t n = static_cast<std::uint32_t>(std::stoul(d.digits));
    // value × 10^−x = numerator / denominator, with value = m × 2^(E−24).
    Natural numerator = natural(value.significand());
    Natural denominator = natural(1);
    const int binary = value.exponent() - 24;
    if (binary >= 0) numerator = shifted_left(numerator, binary);
    if (binary < 0) denominator = shifted_left(denominator, -binary);
    for (int i = 0; i < -d.exponent; ++i) numerator = times(numerator, 10);
    for (int i = 0; i < d.exponent; ++i) denominator = times(denominator, 10);
    EXPECT_LT(compare(times(denominator, n - 1), numerator), 0) << testing::exact_decimal(value);
    EXPECT_GT(compare(times(denominator, n + 1), numerator), 0) << testing::exact_decimal(value);
}

// Every exponent, with the significands at both ends of its binade and a spread
// between them: a wrong power of ten, scale or shift shows as a digit string of
// the wrong length or a value off by more than one unit.
TEST(DecimalDigits, WithinOneUnitOverEveryExponent) {
    std::uint32_t spread = 12345;
    for (int exponent = SINGLE_MIN_EXPONENT; exponent <= SINGLE_MAX_EXPONENT; ++exponent) {
        std::vector<std::uint32_t> significands;
        for (std::uint32_t i = 0; i < 16; ++i) {
            significands.push_back(SIGNIFICAND_LEAD + i);
            significands.push_back((SIGNIFICAND_LEAD << 1) - 1 - i);
        }
        for (int i = 0; i < 48; ++i) {
            spread = spread * 1664525u + 1013904223u;
            significands.push_back(SIGNIFICAND_LEAD | (spread >> 9));
        }
        for (const std::uint32_t significand : significands) {
            expect_within_one_unit(Single{(significand & 1) != 0, significand, exponent});
            if (HasFatalFailure()) return;
        }
    }
}

TEST(RoundedDigits, CutsAndRoundsHalfUpOnTheDigitString) {
    const struct {
        DecimalDigits d;
        int n;
        DecimalDigits expected;
    } rows[] = {
        // Only the first digit cut off counts.
        {{' ', "123456749", -2}, 7, {' ', "1234567", 0}},
        {{' ', "12345675", -1}, 7, {' ', "1234568", 0}},
        {{'-', "12345675", -9}, 7, {'-', "1234568", -8}},
        // Every kept digit a nine: the carry makes a new leading one.
        {{' ', "999999950", -8}, 7, {' ', "1", 1}},
        // A carry over nines leaves fewer digits.
        {{' ', "129999996", -7}, 8, {' ', "13", 0}},
        // No digit kept: the value rounds to one unit of the first cut place, or to zero.
        {{' ', "62500000", -8}, 0, {' ', "1", 0}},
        {{'-', "25000000", -8}, 0, {'-', "0", -1}},
        // Trailing zeros go, also when nothing is cut.
        {{' ', "160000000", -7}, 7, {' ', "16", 0}},
        {{' ', "125000000", -6}, 9, {' ', "125", 0}},
        {{' ', "100000001", -8}, 7, {' ', "1", 0}},
        {{' ', "0", 0}, 7, {' ', "0", 0}},
        {{' ', "5", 3}, 7, {' ', "5", 3}},
    };
    for (const auto& row : rows) {
        const DecimalDigits d = rounded_digits(row.d, row.n);
        EXPECT_EQ(d, row.expected) << row.d.digits << "E" << row.d.exponent << " to " << row.n
                                   << " gave " << d.sign << d.digits << "E" << d.exponent;
    }
}

DecimalDigits unpacked(const PackedDigits& d) {
    std::string digits = std::to_string(d.digits);
    digits.insert(0, static_cast<std::size_t>(d.count) - digits.size(), '0');
    return {d.sign, digits, d.exponent};
}

// The layouts take the digits packed in a whole number; cut to any count they
// must be the digit string's own.
TEST(PackedDigits, AgreeWithTheDigitStringCutToEveryCount) {
    std::mt19937_64 random(3196);
    std::vector<Single> values = {SINGLE_ZERO,       SINGLE_MAX,          SINGLE_MIN,
                                  from_float(0.25f), from_float(999.95f), from_float(9999999.0f)};
    for (int i = 0; i < 20000; ++i) {
        const auto significand = std::uniform_int_distribution<std::uint32_t>(
            SIGNIFICAND_LEAD, (SIGNIFICAND_LEAD << 1) - 1)(random);
        const int exponent =
            std::uniform_int_distribution<int>(SINGLE_MIN_EXPONENT, SINGLE_MAX_EXPONENT)(random);
        values.push_back(Single{(significand & 2) != 0, significand, exponent});
    }
    for (const Single value : values) {
        const DecimalDigits d = decimal_digits(value);
        const PackedDigits packed = packed_decimal_digits(value);
        ASSERT_EQ(unpacked(packed), d) << d.digits << "E" << d.exponent;
        for (int n = 0; n <= 10; ++n) {
            const DecimalDigits expected = rounded_digits(d, n);
            const DecimalDigits cut = unpacked(rounded_digits(packed, n));
            ASSERT_EQ(cut, expected) << d.digits << "E" << d.exponent << " to " << n << " gave "
                                     << cut.digits << "E" << cut.exponent;
        }
    }
}

}  // namespace
}  // namespace acbus
