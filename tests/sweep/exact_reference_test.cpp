// The sweep's references at the edges where the number code is allowed to
// differ from them, so that a sweep without failures means what it says.

#include "sweep/exact_reference.h"

#include <gtest/gtest.h>

#include "sweep/expected_text.h"

namespace acbus::sweep {
namespace {

// The decimal digits × 10^x and the Single expected for it.
struct NearestCase {
    std::uint32_t digits;
    int x;
    Single nearest;
};

TEST(NearestSingle, IsTheSingleClosestToTheDecimalTiesToEven) {
    const NearestCase cases[] = {
        {4111, -11, {false, 0xB090EC, -24}},      // 41.11E-9, which the entry reads one step off
        {786417, 12, {false, 0xAE9EA2, 60}},      // 786417E12, likewise
        {16777217, 0, {false, 0x800000, 25}},     // a tie, to the even 16777216
        {16777219, 0, {false, 0x800002, 25}},     // a tie, to the even 16777220
        {2938736, -45, {false, 0x800000, -127}},  // the text of the smallest Single
        {1, -38, {false, 0xD9C7DD, -126}},
        {3, -39, {false, 0x82AB1E, -127}},
        {1701411, 32, {false, 0xFFFFF8, 127}},
        {1, 0, {false, 0x800000, 1}},
        {5, -1, {true, 0x800000, 0}},
    };
    // Orders are compared instead of Singles, so a failure shows how many steps apart the two are.
    for (const NearestCase& c : cases) {
        EXPECT_EQ(nearest_single_order(c.nearest.negative(), c.digits, c.x),
                  single_order(c.nearest))
            << c.digits << "E" << c.x;
    }
}

// The range ends sharply at both ends. 2938735E-45 lies just below 2^-128 and gives 0, although
// the smallest Single is far nearer. 1701412E32 is the largest Single's text rounded up to 7
// digits, which takes it past 2^127, about 1.7014118E38, so it counts as overflow.
TEST(NearestSingle, IsZeroBelowTheRangeAndOverflowFrom2To127) {
    EXPECT_EQ(nearest_single_order(false, 0, 5), 0);
    EXPECT_EQ(nearest_single_order(false, 1, -39), 0);  // below 2^-128
    EXPECT_EQ(nearest_single_order(false, 2938735, -45), 0);
    EXPECT_EQ(nearest_single_order(false, 1701412, 32),
              OVERFLOW_ORDER);  // the largest Single's text
    EXPECT_EQ(nearest_single_order(true, 1, 38), single_order({true, 0x96769950 >> 8, 127}));
    EXPECT_EQ(nearest_single_order(true, 2, 38), -OVERFLOW_ORDER);
}

// Orders number the Singles in sequence, so the difference of two orders is their distance in
// steps. This holds where the exponent changes, across zero, and at the top, where overflow comes
// right after SINGLE_MAX.
TEST(SingleOrder, CountsNeighboursOneApartThroughZero) {
    EXPECT_EQ(single_order(SINGLE_ZERO), 0);
    EXPECT_EQ(single_order(SINGLE_MIN), 1);
    EXPECT_EQ(single_order({true, SIGNIFICAND_LEAD, SINGLE_MIN_EXPONENT}), -1);
    EXPECT_EQ(single_order({false, 0xFFFFFF, 3}) + 1, single_order({false, 0x800000, 4}));
    EXPECT_EQ(single_order(SINGLE_MAX) + 1, OVERFLOW_ORDER);
}

// One power serves all values with the same binary exponent. Exponent 5 covers 16 up to 32, which
// 10^7 brings to 160000000 up to 320000000; at the largest exponent, 10^-30 gives about 85070592
// to 170141183, hence 8 or 9 digits.
TEST(DecimalPower, BringsEveryExponentTo8Or9Digits) {
    EXPECT_EQ(decimal_power_for(5), 7);   // 16
    EXPECT_EQ(decimal_power_for(-1), 8);  // 0.25
    EXPECT_EQ(decimal_power_for(SINGLE_MAX_EXPONENT), -30);
    EXPECT_EQ(decimal_power_for(SINGLE_MIN_EXPONENT), 46);
}

// The first four rows use the powers that the DecimalPower test expects for their exponents. The
// row of SINGLE_MIN shows that the product is rounded and not cut.
TEST(ScaledToInteger, IsTheExactlyRoundedProduct) {
    EXPECT_EQ(scaled_to_integer({false, 0x800000, 5}, 7), 160000000u);   // 16
    EXPECT_EQ(scaled_to_integer({false, 0x800000, -1}, 8), 25000000u);   // 0.25
    EXPECT_EQ(scaled_to_integer(SINGLE_MAX, -30), 170141173u);           // 170141173.3
    EXPECT_EQ(scaled_to_integer(SINGLE_MIN, 46), 29387359u);             // 29387358.8
    EXPECT_EQ(scaled_to_integer({false, 0xCCCCCD, -3}, 9), 100000001u);  // 0.100000001490116
    EXPECT_EQ(scaled_to_integer({false, 0xAAAAAB, -1}, 9), 333333343u);  // 1/3, 333333343.5 to even
}

// The value is n × 10^x with its sign apart, so that a negative value rounded to zero can still
// show its sign.
struct FieldCase {
    bool negative;
    std::uint64_t n;
    int x;
    const char* field;
};

// The field is five characters wide, and a longer text gets a leading '%'. Rounding comes before
// that choice: 999.95001 becomes 1000.0 and no longer fits. 9999999 is still written out, while
// its negative and 12345678 take the exponent form.
TEST(ExpectedValueField, LaysOutTheDigitsInTheField) {
    const FieldCase cases[] = {
        {false, 0, 0, "  0.0"},
        {false, 12500000, -5, "125.0"},
        {false, 25000000, -8, "  0.3"},
        {true, 399999991, -10, " -0.0"},
        {false, 99995001, -5, "%1000.0"},
        {true, 99960001, -6, "%-100.0"},
        {false, 83886080, -1, "%8388608.0"},
        {false, 99999990, -1, "%9999999.0"},
        {true, 99999990, -1, "%-10.0E+06"},
        {false, 123456780, -1, "% 12.3E+06"},
        {false, 170141173, 30, "% 17.0E+37"},
        {true, 170141173, 30, "%-17.0E+37"},
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(expected_value_field(c.negative, c.n, c.x).view(), c.field) << c.n << "E" << c.x;
    }
}

struct FreeFormatCase {
    bool negative;
    std::uint64_t n;
    int x;
    const char* text;
};

TEST(ExpectedFreeFormat, RoundsTo7DigitsAndPicksTheForm) {
    const FreeFormatCase cases[] = {
        {false, 0, 0, " 0"},
        {false, 160000000, -7, " 16"},
        {true, 50000000, -8, "-.5"},
        {false, 833333358, -7, " 83.33334"},
        {false, 333333343, -9, " .3333333"},
        {false, 123456700, -10, " 1.234567E-02"},
        {false, 100000000, -15, " .0000001"},
        {false, 150000000, -15, " 1.5E-07"},
        {false, 99999990, -1, " 9999999"},
        {false, 99999995, -1, " 1E+07"},
        {false, 123456780, -1, " 1.234568E+07"},
        {false, 170141173, 30, " 1.701412E+38"},
        {false, 29387359, -46, " 2.938736E-39"},
    };
    for (const FreeFormatCase& c : cases) {
        EXPECT_EQ(expected_free_format(c.negative, c.n, c.x).view(), c.text) << c.n << "E" << c.x;
    }
}

TEST(WrittenDecimal, ReadsTheFreeFormAndNothingElse) {
    const auto d = read_written_decimal(" 1.234568E+07");
    // ASSERT stops the test here, as the lines below dereference the result.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->digits, 1234568u);
    // The point is taken out of the digits: 1.234568E+07 is 1234568 × 10^1.
    EXPECT_EQ(d->exponent, 1);
    const auto half = read_written_decimal("-.5");
    ASSERT_TRUE(half);
    EXPECT_TRUE(half->negative);
    EXPECT_EQ(half->exponent, -1);
    // In turn: no leading blank or sign, eight digits, no digits, a one-digit exponent, two
    // points, and an exponent without a sign.
    for (const char* bad : {"1.5", " 12345678", " ", " 1E+7", " 1.2.3", " 1E*07"}) {
        EXPECT_FALSE(read_written_decimal(bad)) << bad;
    }
}

}  // namespace
}  // namespace acbus::sweep
