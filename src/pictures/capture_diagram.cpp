/*
 * Draws measured bus cycles over the computed ones and wraps the result as an SVG document. The
 * computed cycles are first lengthened to the end of the trace of their kind, then laid out, and
 * the overlays are added last, because they take their origin, lanes and scale from the finished
 * layout. Each measured line becomes line segments plus a separate drawing for each of its edges,
 * and the page then grows to hold the notes.
 */
#include "pictures/capture_diagram.h"

#include <algorithm>
#include <cmath>

#include "pictures/diagram_layout.h"
#include "pictures/svg_writer.h"
#include "pictures/timing_picture.h"
#include "print/combination_text.h"

namespace acbus {
namespace {

constexpr double MARGIN = 10;             // the page's, as the diagram keeps it
constexpr double NOTE_BASELINE = 12;      // under the cycle's last lane
// In drawing units, not ns, so a cross is 5 wide at any time scale.
constexpr double CROSS_HALF_WIDTH = 2.5;  // a bus's change, drawn as a cross

// The first match wins. The pointer refers into the caller's vector and lasts only as long as that
// does; null means the cycle stays as computed.
const MeasuredTrace* trace_of_kind(const std::vector<MeasuredTrace>& traces, CycleKind kind) {
    for (const MeasuredTrace& trace : traces)
        if (trace.kind == kind) return &trace;
    return nullptr;
}

// A level other than '1' or '0' is drawn halfway: with high at 4 and low at 14, it lies at 9.
double level_y(char level, double high, double low) {
    return level == '1' ? high : level == '0' ? low : (high + low) / 2;
}

void add_segment(std::vector<Point>& segments, double x0, double y0, double x1, double y1) {
    segments.push_back({x0, y0});
    segments.push_back({x1, y1});
}

// A strobe or a clock: its level between the edges, a step at each.
MeasuredOverlay strobe_overlay(const MeasuredLine& line, double x0, double px_per_ns, double end_ns,
                               double high, double low) {
    MeasuredOverlay overlay{std::string(signal_name(line.signal)), {}, {}};
    double x = x0;
    char level = line.initial;
    for (const MeasuredEdge& edge : line.edges) {
        // With x0 100 and 2 px per ns, an edge at 50 ns stands at 200. The rounded-off position
        // comes from `ns`, while the drawing keeps `exact_ns`.
        const double at = x0 + edge.ns * px_per_ns;
        // An edge at the start, or at the same place as the one before, has no level line ahead of
        // it, only its step.
        if (at > x)
            add_segment(overlay.segments, x, level_y(level, high, low), at,
                        level_y(level, high, low));
        MeasuredEdgeDrawing drawn{edge.exact_ns, edge.level, {}};
        add_segment(drawn.segments, at, level_y(level, high, low), at,
                    level_y(edge.level, high, low));
        overlay.edges.push_back(std::move(drawn));
        x = at;
        level = edge.level;
    }
    // The last level runs on to the end of the measured trace, which may come before the end of
    // the drawn axis.
    const double end = x0 + end_ns * px_per_ns;
    if (end > x)
        add_segment(overlay.segments, x, level_y(level, high, low), end, level_y(level, high, low));
    return overlay;
}

// A bus: its two lines, crossing where any of its lines changes.
MeasuredOverlay bus_overlay(const MeasuredLine& line, double x0, double px_per_ns, double end_ns,
                            double high, double low) {
    MeasuredOverlay overlay{std::string(signal_name(line.signal)), {}, {}};
    double x = x0;
    // Draws both lines from x up to `to`, or nothing where a cross already covers that stretch. It
    // leaves x alone, so the caller must move it on.
    auto lines_to = [&](double to) {
        if (to <= x) return;
        add_segment(overlay.segments, x, high, to, high);
        add_segment(overlay.segments, x, low, to, low);
    };
    for (const MeasuredEdge& edge : line.edges) {
        const double at = x0 + edge.ns * px_per_ns;
        lines_to(at - CROSS_HALF_WIDTH);
        MeasuredEdgeDrawing drawn{edge.exact_ns, edge.level, {}};
        add_segment(drawn.segments, at - CROSS_HALF_WIDTH, high, at + CROSS_HALF_WIDTH, low);
        add_segment(drawn.segments, at - CROSS_HALF_WIDTH, low, at + CROSS_HALF_WIDTH, high);
        overlay.edges.push_back(std::move(drawn));
        // Crosses may overlap: for edges at 100 and 103 the first cross ends at 102.5, the second
        // starts at 100.5, no lines come between, and x moves on to 105.5.
        x = std::max(x, at + CROSS_HALF_WIDTH);
    }
    lines_to(x0 + end_ns * px_per_ns);
    return overlay;
}

// Needs a grid that is not empty, since its first line is time 0 for the overlay.
void draw_over(CycleDrawing& cycle, const MeasuredTrace& trace, double px_per_ns) {
    const double x0 = cycle.grid.front();
    cycle.measured_noted = true;
    cycle.measured_at_ns = trace.at_ns;
    cycle.measured_note = label_at(x0, cycle.grid_bottom + NOTE_BASELINE, trace.note);
    for (const MeasuredLine& line : trace.lines) {
        // The signal's number is the index, so the lanes must stand in the order of Signal.
        const Lane& lane = cycle.lanes[static_cast<int>(line.signal)];
        const double high = lane.top + TRACE_HIGH;
        const double low = lane.top + TRACE_LOW;
        cycle.measured.push_back(
            line.bus ? bus_overlay(line, x0, px_per_ns, trace.end_ns, high, low)
                     : strobe_overlay(line, x0, px_per_ns, trace.end_ns, high, low));
    }
}

}  // namespace

Diagram lay_out_capture(std::vector<BusCycle> cycles, const std::vector<MeasuredTrace>& traces,
                        std::string_view heading) {
    // The time axis reaches as far as the measured cycles do, with the grid.
    for (BusCycle& cycle : cycles)
        if (const MeasuredTrace* trace = trace_of_kind(traces, cycle.kind))
            cycle.drawn_ns = std::max(cycle.drawn_ns, trace->end_ns);
    // The scale is settled here, so a longer `drawn_ns` set after this call would not reach it.
    Diagram diagram = lay_out_diagram({std::move(cycles), {}, {}, std::string(heading)});
    for (CycleDrawing& cycle : diagram.cycles) {
        const MeasuredTrace* trace = trace_of_kind(traces, cycle.kind);
        if (!trace || cycle.grid.empty()) continue;
        draw_over(cycle, *trace, diagram.px_per_ns);
        // The page only grows: a note ending at 612.3 needs a width of 623, and a wider page stays
        // as it is.
        diagram.width = std::max(diagram.width, std::ceil(cycle.measured_note.right + MARGIN));
        diagram.height = std::max(diagram.height, std::ceil(cycle.measured_note.bottom + MARGIN));
    }
    return diagram;
}

std::string capture_svg(Single xtal_mhz, Single wait_states, const TimingTable& table,
                        const std::vector<MeasuredTrace>& traces, std::string_view file) {
    const std::string heading = combination_heading(xtal_mhz, wait_states);
    return svg_document(lay_out_capture(bus_cycles(table, wait_states), traces, heading),
                        "Bus cycles of the 8XC196KC, " + heading + ", and the worst measured in " +
                            std::string(file));
}

}  // namespace acbus
