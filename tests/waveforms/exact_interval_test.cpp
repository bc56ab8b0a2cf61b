// Intervals of whole ticks against Singles, compared without rounding.

#include "waveforms/exact_interval.h"

#include <gtest/gtest.h>

#include "numbers/single.h"

namespace acbus::testing {
namespace {

// m × 2^(E − 24), E from the significand's place.
Single tosc_12_mhz() {
    // 0xA6AAAB is 10922667, and 10922667 / 2^17 lies just above 250/3 ns, so a tick count near
    // this limit has to be compared with the stored value, not with the ideal period.
    return Single(false, 0xA6AAABu, 7);  // 83.33333587646484375
}

TEST(ExactInterval, ComparesTicksWithASingleToTheLastBit) {
    // A base is the length of a tick in ns as a fraction, here 1/1000 and 1/1000000.
    const TimeBase ps{1, 1000};
    const TimeBase fs{1, 1000000};
    // The offset is a fraction of a tick and may be negative: 83334 - 10881/16384 equals 83333 +
    // 5503/16384, since 16384 - 10881 = 5503. One 16384th either way must change the result.
    const struct {
        TickInterval interval;
        TimeBase base;
        int expected;
    } cases[] = {
        {{83333, 0, 1}, ps, -1},
        {{83334, 0, 1}, ps, 1},
        {{83333335, 0, 1}, fs, -1},
        {{83333336, 0, 1}, fs, 1},
        // 83333.33587646484375 ps exactly: 83333 ps and 5503/16384 of a ps
        {{83333, 5503, 16384}, ps, 0},
        {{83333, 5502, 16384}, ps, -1},
        {{83334, -10881, 16384}, ps, 0},
        {{83334, -10880, 16384}, ps, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compare_interval(c.interval, c.base, {tosc_12_mhz()}), c.expected)
            << c.interval.ticks << " + " << c.interval.offset_numerator << "/"
            << c.interval.offset_denominator;
}

TEST(ExactInterval, ComparesWithTheSumOfTwoAndWithNegativeLimits) {
    const TimeBase ns{1, 1};
    const Single minus_7_5(true, 0xF00000u, 3);     // -7.5
    const Single sixty_two_5(false, 0xFA0000u, 6);  // 62.5
    // The listed Singles are added to make one limit: -7.5 + 62.5 = 55.
    EXPECT_EQ(compare_interval({55, 0, 1}, ns, {minus_7_5, sixty_two_5}), 0);
    // Below zero the order must not flip: -8 is less than -7.5, and -7 is greater.
    EXPECT_EQ(compare_interval({-8, 0, 1}, ns, {minus_7_5}), -1);
    EXPECT_EQ(compare_interval({-7, 0, 1}, ns, {minus_7_5}), 1);
    EXPECT_EQ(compare_interval({0, 0, 1}, TimeBase{125, 1}, {Single()}), 0);
}

}  // namespace
}  // namespace acbus::testing
