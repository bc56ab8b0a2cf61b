// Sums of Singles held exactly, and their nearest binary64: where binary64
// itself would round, the sum is still exact, and it is rounded once, to
// nearest with ties to even, only when asked for; counted in tenths, it is
// shown with one decimal rounded once from its exact value.

#include "design/exact_sum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numbers/parse_number.h"
#include "print/number_text.h"

namespace acbus::testing {
namespace {

Single power_of_two(int n, bool negative = false) {
    return Single{negative, 0x800000, n + 1};  // 2^23 × 2^(n + 1 − 24)
}

TEST(ExactSum, KeepsWhatBinary64WouldLose) {
    // 2^100 + 2^−100 − 2^100 is 2^−100, and its sign is known.
    ExactSum sum = exact_sum_of(power_of_two(100));
    add_to(sum, power_of_two(-100));
    subtract_from(sum, power_of_two(100));
    EXPECT_EQ(sign_of(sum), 1);
    EXPECT_EQ(nearest_binary64(sum), std::ldexp(1.0, -100));
    subtract_from(sum, power_of_two(-100));
    EXPECT_EQ(sign_of(sum), 0);
    EXPECT_EQ(nearest_binary64(sum), 0.0);
    subtract_from(sum, SINGLE_MIN);
    EXPECT_EQ(sign_of(sum), -1);
    EXPECT_EQ(nearest_binary64(sum), -std::ldexp(1.0, -128));
}

TEST(ExactSum, RoundsToTheNearestBinary64TiesToEven) {
    struct Case {
        const char* sum;
        std::vector<Single> terms;
        double nearest;
    };
    const double two53 = std::ldexp(1.0, 53);
    for (const Case& c : {
             Case{"2^53 + 1: a tie, to the even 2^53", {power_of_two(53), power_of_two(0)}, two53},
             Case{"2^53 + 3: a tie, to the even 2^53 + 4",
                  {power_of_two(53), power_of_two(1), power_of_two(0)},
                  two53 + 4},
             Case{"2^53 + 1 + 2^-100: above the tie",
                  {power_of_two(53), power_of_two(0), power_of_two(-100)},
                  two53 + 2},
             Case{"-(2^53 + 1 + 2^-100)",
                  {power_of_two(53, true), power_of_two(0, true), power_of_two(-100, true)},
                  -(two53 + 2)},
             // A Single's 24 bits from 2^-23 down lie across two words.
             Case{"2^-23 + 2^-46", {Single{false, 0x800001, -22}}, std::ldexp(8388609.0, -46)},
             Case{"largest + smallest", {SINGLE_MAX, SINGLE_MIN}, std::ldexp(16777215.0, 103)},
             Case{"largest x 7, the most the checks add",
                  {SINGLE_MAX, SINGLE_MAX, SINGLE_MAX, SINGLE_MAX, SINGLE_MAX, SINGLE_MAX,
                   SINGLE_MAX},
                  7 * std::ldexp(16777215.0, 103)},
             Case{"largest - largest + (2^-128 + 3 x 2^-151), the lowest bits kept",
                  {SINGLE_MAX, Single{true, 0xFFFFFF, 127}, Single{false, 0x800003, -127}},
                  std::ldexp(1.0, -128) + 3 * std::ldexp(1.0, -151)},
         }) {
        SCOPED_TRACE(c.sum);
        ExactSum sum;
        for (Single term : c.terms) add_to(sum, term);
        EXPECT_EQ(nearest_binary64(sum), c.nearest);
    }
}

TEST(ExactSum, DifferenceAndSign) {
    const ExactSum a = exact_sum_of(Single{false, 0xFA0000, 6});  // 62.5
    const ExactSum b = exact_sum_of(Single{false, 0x8C0000, 7});  // 70
    EXPECT_EQ(sign_of(difference(a, b)), -1);
    EXPECT_EQ(nearest_binary64(difference(a, b)), -7.5);
    EXPECT_EQ(sign_of(difference(b, a)), 1);
    EXPECT_EQ(sign_of(difference(a, a)), 0);
}

TEST(ExactSum, CarriesThroughEveryWordWhenASumCrossesZero) {
    // −1 is all ones in every word; adding 2 carries out of each of them.
    ExactSum sum;
    subtract_from(sum, power_of_two(0));
    EXPECT_EQ(sign_of(sum), -1);
    add_to(sum, power_of_two(1));
    EXPECT_EQ(sign_of(sum), 1);
    EXPECT_EQ(nearest_binary64(sum), 1.0);
    // And the other way: 1 less 2 borrows through every word.
    subtract_from(sum, power_of_two(1));
    EXPECT_EQ(sign_of(sum), -1);
    EXPECT_EQ(nearest_binary64(sum), -1.0);
}

TEST(ExactSum, IsRoundedToOneDecimalOnceFromItsExactValue) {
    const auto half_away_from_zero = one_decimal_half_away;
    const auto away_from_zero = one_decimal_margin;
    struct Case {
        std::vector<const char*> terms;  // Singles, added
        std::string (*rounding)(const DecimalTenths&);
        const char* text;
    };
    const Single power_126{false, 0x800000, 127};  // 2^23 × 2^(127 − 24)
    for (const Case& c : {
             Case{{"0"}, half_away_from_zero, "0.0"},
             Case{{"120"}, half_away_from_zero, "120.0"},
             Case{{"0.25"}, half_away_from_zero, "0.3"},
             Case{{"-0.25"}, half_away_from_zero, "-0.3"},
             Case{{"0.75"}, half_away_from_zero, "0.8"},
             // 132.25 less the Single nearest 1E-30 lies below the tie, where
             // its binary64, 132.25, does not.
             Case{{"132.5", "-0.25", "-1E-30"}, half_away_from_zero, "132.2"},
             Case{{"132.5", "-0.25", "1E-30"}, half_away_from_zero, "132.3"},
             // 999.96875: the carry runs through every digit.
             Case{{"1000", "-0.03125"}, half_away_from_zero, "1000.0"},
             Case{{"-2.5"}, away_from_zero, "-2.5"},
             Case{{"-2.5", "-1E-30"}, away_from_zero, "-2.6"},
             Case{{"-1E-30"}, away_from_zero, "-0.1"},
             Case{{"-1E-30"}, half_away_from_zero, "-0.0"},
             Case{{"-9.5", "-0.4375"}, away_from_zero, "-10.0"},
         }) {
        ExactSum sum;
        std::string shown;
        for (const char* term : c.terms) {
            add_to(sum, *accept_entry(term));
            shown += std::string(" ") + term;
        }
        SCOPED_TRACE(shown);
        EXPECT_EQ(c.rounding(in_tenths(sum)), c.text);
    }
    // The whole tenths of the largest values run over several words; the
    // Single nearest 0.05 lies a little above it.
    ExactSum large = exact_sum_of(power_126);
    add_to(large, *accept_entry("0.05"));
    EXPECT_EQ(one_decimal_half_away(in_tenths(large)), "85070591730234615865843651857942052864.1");
    subtract_from(large, *accept_entry("0.05"));
    subtract_from(large, power_126);
    subtract_from(large, power_126);
    EXPECT_EQ(one_decimal_margin(in_tenths(large)), "-85070591730234615865843651857942052864.0");
}

}  // namespace
}  // namespace acbus::testing
