#pragma once
// The computed read and write cycle of a combination with the worst cycles
// of a capture drawn over them: aligned at ALE's rise, on the same time
// axis, each measured line over the lane of its signal, and under each
// cycle a note of where the measured one stands in the capture and which
// limits it fails.

#include <string>
#include <string_view>
#include <vector>

#include "numbers/single.h"
#include "pictures/bus_cycle.h"
#include "pictures/diagram.h"
#include "pictures/measured_trace.h"
#include "timings/timing_table.h"

namespace acbus {

// `traces` holds at most one of each kind; a cycle without one is drawn as
// computed.
Diagram lay_out_capture(std::vector<BusCycle> cycles, const std::vector<MeasuredTrace>& traces,
                        std::string_view heading);

// The SVG document of a drawable combination and the traces; `file` is the
// capture as its title names it.
std::string capture_svg(Single xtal_mhz, Single wait_states, const TimingTable& table,
                        const std::vector<MeasuredTrace>& traces, std::string_view file);

}  // namespace acbus
