// A check's times to one decimal, from their exact binary values: half away
// from zero as the screen rounds, and a failing margin away from zero, so
// that a failure never shows as 0.0 or as a positive number.

#include "design/check_text.h"

#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace acbus::testing
