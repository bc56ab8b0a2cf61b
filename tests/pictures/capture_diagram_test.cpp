// A capture's worst cycles laid out over the computed ones: each measured
// edge where the axis puts its time, on the band of its signal's lane, the
// axis as long as the longest of them, the note under the lanes and inside
// the picture.

#include "pictures/capture_diagram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "numbers/single.h"
#include "pictures/timing_picture.h"
#include "timings/timing_calculation.h"

namespace acbus::testing {
namespace {

const CycleDrawing& drawing_of(const Diagram& diagram, CycleKind kind) {
    for (const CycleDrawing& cycle : diagram.cycles)
        if (cycle.kind == kind) return cycle;
    throw std::logic_error("no cycle");
}

// A write cycle of 16 MHz, 0 wait states, WR# rising early, and the next
// ALE only after `end_ns`.
MeasuredTrace write_trace(double end_ns) {
    MeasuredTrace trace{CycleKind::write, true, "1", "Measured: a write", end_ns, {}};
    trace.lines.push_back({Signal::wr, false, '1', {{125, "125", '0'}, {162.5, "162.5", '1'}}});
    trace.lines.push_back({Signal::ale, false, '0', {{0, "0", '1'}, {end_ns, "", '1'}}});
    trace.lines.push_back({Signal::ad, true, 'c', {{0, "0", 'c'}, {100, "100", 'c'}}});
    return trace;
}

TEST(CaptureDiagram, EachMeasuredEdgeStandsAtItsTimeOnItsLane) {
    const TimingTable table = computed_timing_table(single_from_integer(16), Single());
    for (const double end_ns : {312.5, 1250.0}) {
        const Diagram diagram =
            lay_out_capture(bus_cycles(table, Single()), {write_trace(end_ns)}, "16 MHz");
        const CycleDrawing& write = drawing_of(diagram, CycleKind::write);
        const double zero = write.grid.front();
        ASSERT_EQ(write.measured.size(), 3u);
        const MeasuredOverlay& wr = write.measured[0];
        EXPECT_EQ(wr.signal, "WR#");
        ASSERT_EQ(wr.edges.size(), 2u);
        const Lane& lane = write.lanes[static_cast<int>(Signal::wr)];
        for (const Point& p : wr.edges[1].segments) {
            EXPECT_EQ(p.x, zero + 162.5 * diagram.px_per_ns) << end_ns;
            EXPECT_GE(p.y, lane.top + TRACE_HIGH);
            EXPECT_LE(p.y, lane.top + TRACE_LOW);
        }
        // The lines run to the end of the measured cycle, which the axis reaches.
        double right = 0;
        for (const MeasuredOverlay& overlay : write.measured)
            for (const Point& p : overlay.segments) right = std::max(right, p.x);
        EXPECT_EQ(right, zero + end_ns * diagram.px_per_ns) << end_ns;
        EXPECT_GE(write.axis_to, right) << end_ns;
        EXPECT_LE(right, diagram.width) << end_ns;
        EXPECT_GT(write.measured_note.top, write.lanes.back().bottom);
        EXPECT_LE(write.measured_note.bottom, diagram.height);
        // The cycle without a trace is drawn as computed, without a note.
        EXPECT_FALSE(drawing_of(diagram, CycleKind::read).measured_noted);
    }
}

}  // namespace
}  // namespace acbus::testing
