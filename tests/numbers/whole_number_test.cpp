// A Single as a whole number: every whole value from 0 to the largest, and
// nothing for a value with a fraction, however small that fraction is.

#include "numbers/whole_number.h"

#include <gtest/gtest.h>

#include <optional>

namespace acbus::testing {
namespace {

TEST(WholeNumber, GivesTheWholeValuesAndNothingForAFraction) {
    struct Case {
        const char* value;
        Single single;
        std::optional<Int128> whole;
    };
    const Int128 largest = Int128{0xFFFFFF} << 103;  // (2^24 − 1) × 2^103
    for (const Case& c : {
             Case{"0", SINGLE_ZERO, 0},
             Case{"1", Single{false, 0x800000, 1}, 1},
             Case{"-1", Single{true, 0x800000, 1}, -1},
             Case{"3", Single{false, 0xC00000, 2}, 3},
             Case{"2^24 - 1", Single{false, 0xFFFFFF, 24}, 16777215},
             Case{"2^24", Single{false, 0x800000, 25}, 16777216},
             Case{"-(2^24 + 2)", Single{true, 0x800001, 25}, -16777218},
             Case{"largest", SINGLE_MAX, largest},
             Case{"-largest", Single{true, 0xFFFFFF, 127}, -largest},
             Case{"0.5", Single{false, 0x800000, 0}, std::nullopt},
             Case{"-0.75", Single{true, 0xC00000, 0}, std::nullopt},
             Case{"1.5", Single{false, 0xC00000, 1}, std::nullopt},
             Case{"2^23 - 0.5", Single{false, 0xFFFFFF, 23}, std::nullopt},
             Case{"2^-128", SINGLE_MIN, std::nullopt},
         }) {
        EXPECT_TRUE(whole_number(c.single) == c.whole) << c.value;
    }
}

}  // namespace
}  // namespace acbus::testing
