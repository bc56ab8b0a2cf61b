// A Single as a binary64: the same value, at both ends of the range and in
// between, with its sign.

#include "numbers/binary64.h"

#include <gtest/gtest.h>

#include <cmath>

namespace acbus::testing {
namespace {

TEST(Binary64, HoldsEverySingleExactly) {
    struct Case {
        const char* value;
        Single single;
        double expected;  // m × 2^(E − 24), each exact in binary64
    };
    for (const Case& c : {
             Case{"0", SINGLE_ZERO, 0.0},
             Case{"1", Single{false, 0x800000, 1}, 1.0},
             Case{"-7.5", Single{true, 0xF00000, 3}, -7.5},
             Case{"62.5", Single{false, 0xFA0000, 6}, 62.5},
             Case{"83.33333587646484375", Single{false, 0xA6AAAB, 7}, 83.33333587646484375},
             Case{"largest", SINGLE_MAX, std::ldexp(16777215.0, 103)},
             Case{"-largest", Single{true, 0xFFFFFF, 127}, -std::ldexp(16777215.0, 103)},
             // Below the binary32 normals, where a float would lose bits.
             Case{"smallest", SINGLE_MIN, std::ldexp(1.0, -128)},
             Case{"(2^24 - 1) x 2^-151", Single{false, 0xFFFFFF, -127},
                  std::ldexp(16777215.0, -151)},
             Case{"-(2^23 + 1) x 2^-150", Single{true, 0x800001, -126},
                  -std::ldexp(8388609.0, -150)},
         }) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(to_binary64(c.single), c.expected);
        EXPECT_EQ(std::signbit(to_binary64(c.single)), std::signbit(c.expected));
    }
}

}  // namespace
}  // namespace acbus::testing
