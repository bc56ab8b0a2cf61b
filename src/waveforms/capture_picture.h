#pragma once
// The picture of a checked capture: the worst read and the worst write cycle
// as measured, over the computed cycles of the combination.

#include <string>
#include <string_view>
#include <vector>

#include "pictures/measured_trace.h"
#include "waveforms/bus_measurement.h"
#include "waveforms/capture_verdict.h"
#include "waveforms/worst_cycles.h"

namespace acbus {

// `ticks` of `base` in ns as an exact decimal where one exists, else the
// shortest text of the nearest binary64 ("162.5").
std::string exact_ns_text(std::int64_t ticks, const TimeBase& base);

// A worst cycle as the pictures draw it, with the limits it fails (at the
// capture's resolution) in its note; `cycles` is how many of its kind the
// capture has.
MeasuredTrace measured_trace(CycleKind kind, const MeasuredCycle* cycle, std::int64_t cycles,
                             const std::array<bool, ROLE_COUNT>& present, const CycleLimits& limits,
                             const TimeBase& base, const SampleInTicks& step);

// Both traces of a measured capture.
std::vector<MeasuredTrace> measured_traces(const WorstCycles& worst,
                                           const BusMeasurement& measurement,
                                           const CycleLimits& limits, const SampleInTicks& step);

}  // namespace acbus
