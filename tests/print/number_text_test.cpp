// The texts of a value by their rules: the fewest digits that read back to
// the same Single, below the binary32 normals too, and to the same binary64;
// every digit; one decimal as the screen shows it; and the trim.

#include "print/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace acbus::testing {
namespace {

TEST(ShortestText, GivesTheFewestDigitsThatReadBackToTheSingle) {
    struct Case {
        const char* value;
        Single single;
        const char* text;
    };
    for (const Case& c : {
             Case{"0", SINGLE_ZERO, "0"},
             Case{"62.5", Single{false, 0xFA0000, 6}, "62.5"},
             Case{"-7.5", Single{true, 0xF00000, 3}, "-7.5"},
             Case{"125", Single{false, 0xFA0000, 7}, "125"},
             // 83.33333587646484375: 83.33333 and 83.33334 are nearer
             // other Singles.
             Case{"83.33333587646484375", Single{false, 0xA6AAAB, 7}, "83.333336"},
             Case{"361.66668701171875", Single{false, 0xB4D556, 9}, "361.6667"},
             Case{"2000", Single{false, 0xFA0000, 11}, "2000"},
             Case{"the Single nearest 0.0001", Single{false, 0xD1B717, -13}, "1e-04"},
             Case{"largest", SINGLE_MAX, "1.7014117e+38"},
             // Below 2^-124, where binary32 rounds to fewer bits: 2^-128 and
             // (2^23 + 1) x 2^-150, whose neighbours lie 2^-150 away.
             Case{"2^-128", SINGLE_MIN, "2.938736e-39"},
             Case{"(2^23 + 1) x 2^-150", Single{false, 0x800001, -126}, "5.8774725e-39"},
         }) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(shortest_text(c.single), c.text);
    }
}

TEST(ShortestText, GivesTheShortestBinary64Text) {
    EXPECT_EQ(shortest_text(59.96721649169921875), "59.96721649169922");
    EXPECT_EQ(shortest_text(-0.03278350830078125), "-0.03278350830078125");
    EXPECT_EQ(shortest_text(120.0), "120");
    EXPECT_EQ(shortest_text(0.0), "0");
}

// A script reads the exponent form where it is shorter; a picture's
// coordinate stays in plain form while that takes at most 15 characters.
TEST(ShortestText, IsInPlainFormOnlyForAPicture) {
    struct Case {
        double value;
        const char* shortest;
        const char* plain;
    };
    for (const Case& c : {
             Case{1920000000, "1.92e+09", "1920000000"},
             Case{-1e9, "-1e+09", "-1000000000"},
             Case{100000, "1e+05", "100000"},
             Case{12.75, "12.75", "12.75"},
             Case{-350.5, "-350.5", "-350.5"},
             Case{-0.0, "0", "0"},
             // Longer than 15 characters, or no whole multiple of 2^-24.
             Case{0x1p-24, "5.960464477539063e-08", "5.960464477539063e-08"},
             Case{0x1p-30, "9.313225746154785e-10", "9.313225746154785e-10"},
             Case{1.0 / 3, "0.3333333333333333", "0.3333333333333333"},
             Case{374.21522521972656, "374.21522521972656", "374.21522521972656"},
             Case{0x1p60, "1152921504606846976", "1152921504606846976"},
         }) {
        SCOPED_TRACE(c.shortest);
        EXPECT_EQ(shortest_text(c.value), c.shortest);
        EXPECT_EQ(plain_shortest_text(c.value), c.plain);
    }
}

TEST(FullDecimal, GivesEveryDigit) {
    EXPECT_EQ(full_decimal(Single{false, 0xA6AAAB, 7}), "83.33333587646484375");
    EXPECT_EQ(full_decimal(Single{true, 0xF00000, 3}), "-7.5");
    EXPECT_EQ(full_decimal(SINGLE_ZERO), "0");
    // 2^-128: 38 zeros after the point, then 90 digits.
    EXPECT_EQ(full_decimal(SINGLE_MIN),
              "0.00000000000000000000000000000000000000293873587705571876992184134305561419"
              "454666389193021880377187926569604314863681793212890625");
    EXPECT_EQ(full_decimal(SINGLE_MAX), "170141173319264429905852091742258462720");
    EXPECT_EQ(full_decimal(-0x1p-40), "-0.0000000000009094947017729282379150390625");
    EXPECT_EQ(full_decimal(-0.0), "0");
}

// The screen rounds on the Single's own 8 or 9 digits, not on its exact
// value: 2048.449951171875 has the digits 20484500 and shows 2048.5.
TEST(OneDecimalAsShown, RoundsTheDigitsAsTheScreenDoes) {
    struct Case {
        const char* value;
        Single single;
        const char* text;
    };
    for (const Case& c : {
             Case{"0", SINGLE_ZERO, "0.0"},
             Case{"132.5", Single{false, 0x848000, 8}, "132.5"},
             Case{"-7.5", Single{true, 0xF00000, 3}, "-7.5"},
             Case{"0.25", Single{false, 0x800000, -1}, "0.3"},
             Case{"2048.449951171875", Single{false, 0x800733, 12}, "2048.5"},
             Case{"-2^-128", negate(SINGLE_MIN), "-0.0"},
             Case{"9999999", Single{false, 0x98967F, 24}, "9999999.0"},
             // Wider than seven places: marked, in the Single's own digits,
             // and in exponent form from 12 places on.
             Case{"2^36", Single{false, 0x800000, 37}, "%68719477000.0"},
             Case{"2^40", Single{false, 0x800000, 41}, "% 109951.2E+07"},
         }) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(one_decimal_as_shown(c.single), c.text);
    }
}

// A check's times to one decimal, from their exact binary values: half away
// from zero, and a failing margin away from zero, so that a failure never
// shows as 0.0 or as a positive number.
TEST(OneDecimal, RoundsTheExactValueHalfAwayOrAFailingMarginAway) {
    const auto half_away_from_zero = one_decimal_half_away;
    const auto away_from_zero = one_decimal_margin;
    struct Case {
        double value;
        std::string (*rounding)(const DecimalTenths&);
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
             Case{-std::ldexp(1.0, -1074), away_from_zero, "-0.1"},
             Case{-std::ldexp(1.0, -1074), half_away_from_zero, "-0.0"},
             Case{-9.95, away_from_zero, "-10.0"},
             Case{std::ldexp(1.0, 100), half_away_from_zero, "1267650600228229401496703205376.0"},
         }) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.rounding(in_tenths(c.value)), c.text);
    }
}

// A label keeps its inner blank; an item of a device file may carry tabs.
TEST(Trimmed, TakesTheBlanksAndTabsAround) {
    EXPECT_EQ(trimmed("TAVYV max "), "TAVYV max");
    EXPECT_EQ(trimmed(" \t tACC = 150\t"), "tACC = 150");
    EXPECT_EQ(trimmed(" \t "), "");
    EXPECT_EQ(trimmed(""), "");
    EXPECT_EQ(free_format_trimmed(Single{true, 0x800000, 5}), "-16");
    EXPECT_EQ(free_format_trimmed(Single{false, 0x800000, 0}), ".5");
}

}  // namespace
}  // namespace acbus::testing
