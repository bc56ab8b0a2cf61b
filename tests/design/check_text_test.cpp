// A check's times to one decimal, from their exact binary values: half away
// from zero as the screen rounds, and a failing margin away from zero, so
// that a failure never shows as 0.0 or as a positive number.

#include "design/check_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "design/exact_sum.h"
#include "numbers/parse_number.h"

namespace acbus::testing {
namespace {

TEST(OneDecimal, RoundsTheExactValue) {
    using enum DecimalRounding;
    struct Case {
        double value;
        DecimalRounding rounding;
        const char* text;
    };
    for (const Case& c : {
             Case{120, half_away_from_zero, "120.0"},
             Case{0, half_away_from_zero, "0.0"},
             Case{59.96721649169921875, half_away_from_zero, "60.0"},
             Case{0.25, half_away_from_zero, "0.3"},
             Case{-0.25, half_away_from_zero, "-0.3"},
             Case{0.75, half_away_from_zero, "0.8"},
             Case{9.96, half_away_from_zero, "10.0"},
             Case{999.96, half_away_from_zero, "1000.0"},
             // The binary64 nearest 0.05 lies a little above it, the one
             // nearest 0.15 a little below.
             Case{0.05, half_away_from_zero, "0.1"},
             Case{0.15, half_away_from_zero, "0.1"},
             Case{-0.04, half_away_from_zero, "-0.0"},
             Case{-0.03278350830078125, away_from_zero, "-0.1"},
             Case{-2.5, away_from_zero, "-2.5"},
             // Only the hundredths lie below the tenths.
             Case{-0.25, away_from_zero, "-0.3"},
             Case{-2.5000000000000004, away_from_zero, "-2.6"},
             Case{-std::ldexp(1.0, -151), away_from_zero, "-0.1"},
             Case{-9.95, away_from_zero, "-10.0"},
             Case{std::ldexp(1.0, 100), half_away_from_zero, "1267650600228229401496703205376.0"},
         }) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(one_decimal(c.value, c.rounding), c.text);
    }
}

TEST(OneDecimal, RoundsAnExactSumOnceFromItsExactValue) {
    using enum DecimalRounding;
    struct Case {
        std::vector<const char*> terms;  // Singles, added
        DecimalRounding rounding;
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
        EXPECT_EQ(one_decimal(sum, c.rounding), c.text);
    }
    // The whole tenths of the largest values run over several words; the
    // Single nearest 0.05 lies a little above it.
    ExactSum large = exact_sum_of(power_126);
    add_to(large, *accept_entry("0.05"));
    EXPECT_EQ(one_decimal(large, half_away_from_zero), "85070591730234615865843651857942052864.1");
    subtract_from(large, *accept_entry("0.05"));
    subtract_from(large, power_126);
    subtract_from(large, power_126);
    EXPECT_EQ(one_decimal(large, away_from_zero), "-85070591730234615865843651857942052864.0");
}

}  // namespace
}  // namespace acbus::testing
