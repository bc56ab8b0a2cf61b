#pragma once
// Lays out the read and the write cycle one above the other on one time
// axis: the scale, every lane's trace, the memory's lanes, and every
// interval as a dimension in
// the tracks under the trace of the signal it ends at, each label beside its
// line where it touches no other label, line or extension line.

#include <string>
#include <string_view>
#include <vector>

#include "pictures/bus_cycle.h"
#include "pictures/diagram.h"
#include "pictures/memory_side.h"

namespace acbus {

// A design check as drawn under its cycle: the chip's available time over
// the memory's required time, both from the same edge, and the margin
// between their ends.
struct CheckPicture {
    std::string name;  // "address access"
    CycleKind cycle;
    double start_ns;  // the edge both times are measured from
    double available_ns;
    std::string available_exact;
    std::string available_label;  // "TAVDV max - latch - buffer 120.5 ns"
    std::string required_name;    // "tACC"
    double required_ns;
    std::string required_exact;
    std::string required_label;  // "tACC 150.0 ns"
    bool passes;
    std::string margin_exact;
    std::string margin_label;  // "margin -0.1 ns", as the check table rounds it
};

// What a diagram draws, before it is laid out: the chip's cycles, each
// memory's side of them, the checks, and what follows each cycle's name in
// its title ("16 MHz, 0 wait states").
struct DiagramContent {
    std::vector<BusCycle> cycles;
    std::vector<MemorySide> memories;
    std::vector<CheckPicture> checks;
    std::string heading;
};

// The same of one cycle alone.
DiagramContent cycle_content(const DiagramContent& content, CycleKind kind);

// `heading` follows each cycle's name in its title: "16 MHz, 0 wait states".
// Each memory's lanes stand under the chip's lanes of its cycle, the checks
// under them, the legend under the last cycle. A `title` heads the whole.
// Drawn `px_per_ns` to the ns, or without one, at the largest power of two
// that puts the time span within the picture's usual width.
Diagram lay_out_diagram(const DiagramContent& content, std::string_view title = {},
                        double px_per_ns = 0);

// The largest power of two that puts `span_ns` within `width_px`.
double scale_for(double span_ns, double width_px);

}  // namespace acbus
