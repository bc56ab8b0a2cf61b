// The ticks of an axis: their texts written from whole numbers, and their
// count bounded whatever range an axis is given.

#include "pictures/axis_ticks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace acbus::testing {
namespace {

TEST(AxisTicks, EachTickTextIsTheDecimalOfItsMultiple) {
    struct Case {
        long long k;
        TickStep step;
        std::string text;
    };
    for (const Case& c : std::vector<Case>{{3, {1, -1}, "0.3"},
                                           {-3, {1, -1}, "-0.3"},
                                           {5, {5, -1}, "2.5"},
                                           {1, {2, -3}, "0.002"},
                                           {0, {5, -2}, "0"},
                                           {25, {2, 1}, "500"},
                                           {-1, {1, 1}, "-10"},
                                           {0, {1, 3}, "0"}})
        EXPECT_EQ(tick_text(c.k, c.step), c.text)
            << c.k << " × " << c.step.unit << "e" << c.step.power;
}

TEST(AxisTicks, ATextTooLongForItsRoomTakesItsPowerOfTen) {
    EXPECT_EQ(tick_text_within(5, {1, 37}, 8), "5e37");
    EXPECT_EQ(tick_text_within(10, {2, 37}, 8), "2e38");
    EXPECT_EQ(tick_text_within(-3, {5, 40}, 8), "-15e40");
    EXPECT_EQ(tick_text_within(1, {5, -9}, 8), "5e-9");
    EXPECT_EQ(tick_text_within(0, {1, 37}, 8), "0");
    EXPECT_EQ(tick_text_within(5, {2, 6}, 8), "10000000");  // 8 characters still fit
}

TEST(AxisTicks, TheStepsGoOneTwoFive) {
    EXPECT_EQ(tick_step(0.3).unit, 5);
    EXPECT_EQ(tick_step(0.3).power, -1);
    const TickStep after_five = next_step({5, 2});
    EXPECT_EQ(after_five.unit, 1);
    EXPECT_EQ(after_five.power, 3);
}

TEST(AxisTicks, TheTicksOfARangeAreItsMultiplesAndBoundedInNumber) {
    EXPECT_EQ(tick_multiples(-0.5, 3, {1, 0}), (std::vector<long long>{0, 1, 2, 3}));
    // 0.3 / 0.1 and 3 × 0.1 both round away from 3 and 0.3.
    EXPECT_EQ(tick_multiples(0.25, 0.3, {1, -1}), (std::vector<long long>{3}));
    EXPECT_EQ(tick_multiples(0.3, 0.35, {1, -1}), (std::vector<long long>{3}));
    EXPECT_EQ(TickStep({1, -1}).at(3), 0.3);
    // A range the wrong way round, one too far from 0 for its steps to be
    // counted, and one of more ticks than an axis draws: none.
    EXPECT_TRUE(tick_multiples(1000, 0.001, {1, -3}).empty());
    EXPECT_TRUE(tick_multiples(1e38, 1e38 + 1e31, {5, -1}).empty());
    EXPECT_TRUE(tick_multiples(0, 1e9, {1, 0}).empty());
    EXPECT_EQ(tick_multiples(0, MOST_TICKS - 1, {1, 0}).size(), std::size_t{MOST_TICKS});
}

}  // namespace
}  // namespace acbus::testing
