// A worst cycle as the picture draws it: its times exactly, its lines over
// the lanes of their signals, the bus's lines changing together as one
// change, and a note of the limits it fails.

#include "waveforms/capture_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "numbers/single.h"
#include "timings/timing_calculation.h"

namespace acbus::testing {
namespace {

TEST(CapturePicture, TicksAreWrittenAsExactDecimalsWhereThereAreAny) {
    const struct {
        std::int64_t ticks;
        TimeBase base;
        const char* text;
    } cases[] = {
        {162500, {1, 1000}, "162.5"},      {83333, {1, 1000}, "83.333"}, {5, {125, 1}, "625"},
        {1, {1, 1000000}, "0.000001"},     {-1500, {1, 1000}, "-1.5"},   {0, {1, 1000}, "0"},
        {1, {1, 3}, "0.3333333333333333"},  // no exact decimal: the nearest binary64
    };
    for (const auto& c : cases) EXPECT_EQ(exact_ns_text(c.ticks, c.base), c.text) << c.text;
}

TEST(CapturePicture, TheNoteNamesTheFailedAndTheUnresolvedLimits) {
    const TimingTable table = computed_timing_table(single_from_integer(16), Single());
    const CycleLimits limits = cycle_limits(table);
    const TimeBase ps{1, 1000};
    MeasuredCycle cycle;
    cycle.use = CycleUse::write;
    cycle.start = 251000;
    cycle.length = 250000;
    cycle.levels_at_start[static_cast<int>(Role::ale)] = '0';
    cycle.levels_at_start[static_cast<int>(Role::wr)] = '1';
    // TWLWH 37.5 against 42.5 min fails; TLHLL 52.5 against 52.5 min is
    // unresolved a sample either way; TWHLH min 87.5 against 52.5 passes.
    const auto measured = [&](Measured parameter, std::int64_t ticks) {
        cycle.measured[static_cast<int>(parameter)] = true;
        cycle.interval[static_cast<int>(parameter)] = ticks;
    };
    measured(Measured::twlwh_min, 37500);
    measured(Measured::tlhll_min, 52500);
    measured(Measured::twhlh_min, 87500);
    cycle.edges = {{0, Role::ale, '1'},       {62500, Role::ale, '0'}, {100000, ad_line(0), '1'},
                   {100000, ad_line(3), '0'}, {125000, Role::wr, '0'}, {162500, Role::wr, '1'}};
    std::array<bool, ROLE_COUNT> present{};
    for (Role role : {Role::ale, Role::wr, ad_line(0), ad_line(3)})
        present[static_cast<int>(role)] = true;
    const MeasuredTrace trace =
        measured_trace(CycleKind::write, &cycle, 2, present, limits, ps, {1, 1});
    EXPECT_EQ(trace.note,
              "Measured (blue): the worst write cycle of 2, from 251 ns in the capture: fails "
              "TWLWH min; unresolved TLHLL min");
    EXPECT_EQ(trace.at_ns, "251");
    EXPECT_EQ(trace.end_ns, 250);
    ASSERT_EQ(trace.lines.size(), 3u);
    EXPECT_EQ(trace.lines[0].signal, Signal::ale);
    EXPECT_EQ(trace.lines[1].signal, Signal::wr);
    EXPECT_EQ(trace.lines[1].initial, '1');
    ASSERT_EQ(trace.lines[1].edges.size(), 2u);
    EXPECT_EQ(trace.lines[1].edges[1].exact_ns, "162.5");
    EXPECT_EQ(trace.lines[1].edges[1].level, '1');
    EXPECT_EQ(trace.lines[2].signal, Signal::ad);
    ASSERT_EQ(trace.lines[2].edges.size(), 1u);
    EXPECT_EQ(trace.lines[2].edges[0].exact_ns, "100");

    EXPECT_EQ(measured_trace(CycleKind::read, nullptr, 0, present, limits, ps, {1, 1}).note,
              "Measured: no read cycle in the capture");
}

}  // namespace
}  // namespace acbus::testing
