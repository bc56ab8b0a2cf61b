// The memory's side of the cycle against values worked out by hand: at 16
// MHz the address is valid from 15 ns (62.5 - 47.5), RD# and WR# fall at
// 125 and rise at 187.5 plus 125 for each wait state, the next ALE rises at
// 250 plus the same.

#include "pictures/memory_side.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numbers/single.h"
#include "timings/timing_calculation.h"

namespace acbus::testing {
namespace {

Single whole(int value) {
    return single_from_integer(value);
}

MemorySide side_at(CycleKind kind, int wait_states, const DesignValues& values) {
    const Single xtal = whole(16);
    const Single wait = whole(wait_states);
    return memory_side(bus_cycle(kind, computed_timing_table(xtal, wait), wait_states), values);
}

DesignValues sram_behind_board() {
    DesignValues values;
    values[DesignValue::tACC] = whole(70);
    values[DesignValue::tCE] = whole(70);
    values[DesignValue::tOE] = whole(35);
    values[DesignValue::tDF] = whole(25);
    values[DesignValue::latch] = whole(10);
    values[DesignValue::decoder] = whole(8);
    values[DesignValue::buffer] = whole(5);
    return values;
}

struct Piece {
    double from_ns;
    double to_ns;
    Level level;
};

void expect_lane(const MemorySide& side, std::size_t lane, const char* name,
                 const std::vector<Piece>& expected) {
    SCOPED_TRACE(name);
    ASSERT_LT(lane, side.lanes.size());
    EXPECT_EQ(side.lanes[lane].name, name);
    const std::vector<Stretch>& drawn = side.lanes[lane].stretches;
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].from_ns, expected[i].from_ns) << i;
        EXPECT_EQ(drawn[i].to_ns, expected[i].to_ns) << i;
        EXPECT_EQ(drawn[i].level, expected[i].level) << i;
    }
}

TEST(MemorySide, TheReadLanesFollowTheAddressThroughTheLatchAndTheDecoder) {
    // Latched from 15 + 10 until ALE rises again, 250 + 10; selected 8 later;
    // the accesses end at 25 + 70, 33 + 70 and 125 + 35, the last the
    // latest, and the data reaches the chip 5 later; it floats 25 after RD#.
    const MemorySide side = side_at(CycleKind::read, 0, sram_behind_board());
    ASSERT_EQ(side.lanes.size(), 4u);
    expect_lane(side, 0, "latched address",
                {{0, 25, Level::changing},
                 {25, 260, Level::valid},
                 {260, 275, Level::changing},
                 {275, 312.5, Level::valid}});
    expect_lane(side, 1, "CE#",
                {{0, 33, Level::changing}, {33, 260, Level::low}, {260, 312.5, Level::changing}});
    expect_lane(side, 2, "OE#",
                {{0, 125, Level::high}, {125, 187.5, Level::low}, {187.5, 312.5, Level::high}});
    expect_lane(side, 3, "data out",
                {{0, 130, Level::floating},
                 {130, 165, Level::changing},
                 {165, 187.5, Level::valid},
                 {187.5, 212.5, Level::changing},
                 {212.5, 312.5, Level::floating}});
    ASSERT_TRUE(side.data_valid_ns);
    EXPECT_EQ(*side.data_valid_ns, 165);
    // The board's delays, each in the lane it delays.
    struct Time {
        const char* parameter;
        int lane;
        double start_ns;
        double end_ns;
    };
    const Time times[] = {{"latch", 0, 15, 25},    {"decoder", 1, 25, 33}, {"tACC", 3, 25, 95},
                          {"tCE", 3, 33, 103},     {"tOE", 3, 125, 160},   {"buffer", 3, 160, 165},
                          {"tDF", 3, 187.5, 212.5}};
    ASSERT_EQ(side.times.size(), std::size(times));
    for (std::size_t i = 0; i < side.times.size(); ++i) {
        SCOPED_TRACE(times[i].parameter);
        EXPECT_EQ(side.times[i].parameter, times[i].parameter);
        EXPECT_EQ(side.times[i].lane, times[i].lane);
        EXPECT_EQ(side.times[i].start_ns, times[i].start_ns);
        EXPECT_EQ(side.times[i].end_ns, times[i].end_ns);
    }
}

TEST(MemorySide, TheDataIsValidAfterTheLatestAccessOfThoseGiven) {
    struct Case {
        int wait_states;
        int tacc, tce, toe;  // 0: not given
        double data_valid_ns;
    };
    for (const Case& c : {
             Case{0, 150, 0, 20, 180},  // the address: 25 + 150, then the buffer's 5
             Case{3, 150, 0, 20, 180},  // wait states move only RD#'s rise
             Case{0, 0, 150, 20, 188},  // the chip select: 33 + 150
             Case{1, 60, 60, 45, 175},  // the output enable: 125 + 45
         }) {
        SCOPED_TRACE(c.data_valid_ns);
        DesignValues values;
        if (c.tacc) values[DesignValue::tACC] = whole(c.tacc);
        if (c.tce) values[DesignValue::tCE] = whole(c.tce);
        if (c.toe) values[DesignValue::tOE] = whole(c.toe);
        values[DesignValue::latch] = whole(10);
        values[DesignValue::decoder] = whole(8);
        values[DesignValue::buffer] = whole(5);
        const MemorySide side = side_at(CycleKind::read, c.wait_states, values);
        ASSERT_TRUE(side.data_valid_ns);
        EXPECT_EQ(*side.data_valid_ns, c.data_valid_ns);
    }
}

TEST(MemorySide, TheWriteLanesAreTheAddressTheSelectAndWriteEnable) {
    // No board: the latch and the decoder count as 0, so the address and the
    // select are the chip's, from 15; the write has no data out.
    DesignValues values;
    values[DesignValue::tWP] = whole(50);
    const MemorySide side = side_at(CycleKind::write, 1, values);
    ASSERT_EQ(side.lanes.size(), 3u);
    expect_lane(side, 0, "latched address",
                {{0, 15, Level::changing},
                 {15, 375, Level::valid},
                 {375, 390, Level::changing},
                 {390, 437.5, Level::valid}});
    expect_lane(side, 1, "CE#",
                {{0, 15, Level::changing}, {15, 375, Level::low}, {375, 437.5, Level::changing}});
    expect_lane(side, 2, "WE#",
                {{0, 125, Level::high}, {125, 312.5, Level::low}, {312.5, 437.5, Level::high}});
    EXPECT_TRUE(side.times.empty());
    EXPECT_FALSE(side.data_valid_ns);
    EXPECT_TRUE(has_device(values));
    EXPECT_FALSE(has_device(DesignValues{}));
}

}  // namespace
}  // namespace acbus::testing
