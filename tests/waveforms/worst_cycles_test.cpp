// The worst read and write cycle of a capture: the least margin over the
// limits each cycle was judged on, compared exactly, the earliest of
// equals, with that cycle's edges from its ALE rise to the next ALE fall.

#include "waveforms/worst_cycles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numbers/single.h"
#include "timings/timing_calculation.h"

namespace acbus::testing {
namespace {

// 16 MHz, 0 wait states, times in ps: ALE high from 0 to 62.5 ns, the
// strobe low from 125 ns to where the case puts its rise, the next ALE at
// 250 ns. With the strobe rising at 187.5 ns every margin is at least 10
// ns (TLHLL, TLLWL); rising earlier it cuts TWLWH min (42.5) and stretches
// TWHLH max (77.5): at 180 ns the least margin is 7.5, at 170 ns -2.5.
constexpr std::int64_t PERIOD = 250000;
constexpr std::int64_t FIRST = 1000;

enum Channel { ale, rd, wr, ad0 };

struct Capture {
    TimingTable table = computed_timing_table(single_from_integer(16), Single());
    WorstCycles worst{cycle_limits(table)};
    BusMeasurement measurement{{}, idle_limits(table), &worst};
    std::int64_t next = FIRST;

    Capture() {
        CaptureHeader header;
        header.channel_names = {"ALE", "RD#", "WR#", "AD0"};
        header.base = {1, 1000};
        measurement.start(header);
        measurement.change(0, ale, '0');
        measurement.change(0, rd, '1');
        measurement.change(0, wr, '1');
        measurement.change(0, ad0, '0');
    }
    // One cycle from `next`, its strobe rising `rise` ps after its ALE rise.
    void cycle(Channel strobe, std::int64_t rise) {
        measurement.change(next, ale, '1');
        measurement.change(next + 62500, ale, '0');
        measurement.change(next + 125000, strobe, '0');
        measurement.change(next + rise, strobe, '1');
        next += PERIOD;
    }
    void end() {
        measurement.change(next, ale, '1');
        measurement.change(next + 62500, ale, '0');
        measurement.finish(next + 100000, 0);
    }
};

std::string edges_of(const MeasuredCycle& cycle) {
    const char* names[] = {"CLKOUT", "ALE", "RD#", "WR#"};
    std::string out;
    for (const CycleEdge& edge : cycle.edges) {
        const int role = static_cast<int>(edge.role);
        out += std::to_string(edge.ticks) + ":" + (role < 4 ? names[role] : "AD") + "=" +
               edge.level + " ";
    }
    return out;
}

TEST(WorstCycles, TheLeastMarginWinsAndTheEarliestOfEquals) {
    const struct {
        const char* what;
        std::vector<std::int64_t> rises;
        int worst;
    } cases[] = {
        {"the one cycle that fails", {187500, 170000, 180000}, 1},
        {"the least of three that pass", {187500, 187500, 180000}, 2},
        {"equal margins: the earliest", {180000, 187500, 180000}, 0},
        {"all alike: the first", {187500, 187500, 187500}, 0},
        // TWHLH 70.001 against 70 ns: a ps apart, told apart exactly.
        {"a ps less margin, later", {180000, 179999}, 1},
        {"a ps less margin, earlier", {179999, 180000}, 0},
    };
    for (const auto& c : cases) {
        Capture capture;
        for (std::int64_t rise : c.rises) capture.cycle(wr, rise);
        capture.end();
        const std::optional<MeasuredCycle>& worst = capture.worst.worst(CycleUse::write);
        ASSERT_TRUE(worst) << c.what;
        EXPECT_EQ(worst->start, FIRST + c.worst * PERIOD) << c.what;
        EXPECT_EQ(worst->length, PERIOD) << c.what;
        EXPECT_FALSE(capture.worst.worst(CycleUse::read)) << c.what;
    }
}

TEST(WorstCycles, ReadsAndWritesAreRankedApart) {
    Capture capture;
    capture.cycle(wr, 180000);
    capture.cycle(rd, 187500);
    capture.cycle(wr, 170000);  // fails TWHLH max
    capture.cycle(rd, 160000);  // TRLRH 35 ns against 57.5 min
    capture.cycle(rd, 187500);
    capture.end();
    ASSERT_TRUE(capture.worst.worst(CycleUse::write));
    ASSERT_TRUE(capture.worst.worst(CycleUse::read));
    EXPECT_EQ(capture.worst.worst(CycleUse::write)->start, FIRST + 2 * PERIOD);
    EXPECT_EQ(capture.worst.worst(CycleUse::read)->start, FIRST + 3 * PERIOD);
    EXPECT_EQ(capture.worst.worst(CycleUse::read)->least_margin, Measured::trlrh_min);
}

TEST(WorstCycles, KeepsTheEdgesFromItsAleRiseToTheNextAleFall) {
    Capture capture;
    capture.cycle(wr, 187500);
    capture.cycle(wr, 162500);
    capture.cycle(wr, 187500);
    capture.end();
    const std::optional<MeasuredCycle>& worst = capture.worst.worst(CycleUse::write);
    ASSERT_TRUE(worst);
    EXPECT_EQ(edges_of(*worst),
              "0:ALE=1 62500:ALE=0 125000:WR#=0 162500:WR#=1 250000:ALE=1 312500:ALE=0 ");
    EXPECT_EQ(worst->levels_at_start[static_cast<int>(Role::ale)], '0');
    EXPECT_EQ(worst->levels_at_start[static_cast<int>(Role::wr)], '1');
    EXPECT_EQ(worst->least_margin, Measured::twhlh_max);
}

TEST(WorstCycles, ACycleKeepsAtMostItsShareOfEdges) {
    Capture capture;
    capture.measurement.change(capture.next, ale, '1');
    for (std::int64_t k = 0; k < 3 * static_cast<std::int64_t>(MOST_CYCLE_EDGES); ++k)
        capture.measurement.change(capture.next + 10 + k, ad0, k % 2 == 0 ? '1' : '0');
    capture.measurement.change(capture.next + 62500, ale, '0');
    capture.measurement.change(capture.next + 100000, wr, '0');
    capture.measurement.change(capture.next + 150000, wr, '1');
    capture.next += PERIOD;
    capture.end();
    const std::optional<MeasuredCycle>& worst = capture.worst.worst(CycleUse::write);
    ASSERT_TRUE(worst);
    EXPECT_EQ(worst->edges.size(), MOST_CYCLE_EDGES);
    EXPECT_TRUE(worst->edges_cut);
}

TEST(CompareMargins, AMinAgainstAMaxExactly) {
    const TimingTable table = computed_timing_table(single_from_integer(16), Single());
    const CycleLimits limits = cycle_limits(table);
    const TimeBase ps{1, 1000};
    // TWLWH 45 ns against 42.5 min: 2.5; TWHLH 75 ns against 77.5 max: 2.5.
    EXPECT_EQ(compare_margins(Measured::twlwh_min, 45000, Measured::twhlh_max, 75000, limits, ps),
              0);
    EXPECT_EQ(compare_margins(Measured::twlwh_min, 44999, Measured::twhlh_max, 75000, limits, ps),
              -1);
    EXPECT_EQ(compare_margins(Measured::twlwh_min, 45000, Measured::twhlh_max, 75001, limits, ps),
              1);
}

}  // namespace
}  // namespace acbus::testing
