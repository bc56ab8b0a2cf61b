// The exact texts of a value: the fewest digits that read back to the same
// Single, below the binary32 normals too, and the shortest binary64 text.

#include "print/exact_text.h"

#include <gtest/gtest.h>

namespace acbus::testing {
namespace {

TEST(ExactText, GivesTheFewestDigitsThatReadBackToTheSingle) {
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
        EXPECT_EQ(exact_single_text(c.single), c.text);
    }
}

TEST(ExactText, GivesTheShortestBinary64Text) {
    EXPECT_EQ(exact_binary64_text(59.96721649169921875), "59.96721649169922");
    EXPECT_EQ(exact_binary64_text(-0.03278350830078125), "-0.03278350830078125");
    EXPECT_EQ(exact_binary64_text(120.0), "120");
    EXPECT_EQ(exact_binary64_text(0.0), "0");
}

}  // namespace
}  // namespace acbus::testing
