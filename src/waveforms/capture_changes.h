#pragma once
// What every capture reader gives: its channels by name, the length of its
// time step, and then the changes of the channels in time order. A reader
// holds no more of the file than the piece it reads.

#include <cstdint>
#include <string>
#include <vector>

namespace acbus {

// A capture's time is a whole number of its ticks; a tick is exactly
// `ns_numerator` / `ns_denominator` ns (125/1 at 8 MHz sampling, 1/1000
// for a VCD in ps).
struct TimeBase {
    std::uint64_t ns_numerator = 1;
    std::uint64_t ns_denominator = 1;
};

// How far an edge may lie from where the capture puts it: one sample,
// `ns_numerator` / `ns_denominator` ns.
struct SampleStep {
    std::uint64_t ns_numerator = 1;
    std::uint64_t ns_denominator = 1;
};

struct CaptureHeader {
    std::vector<std::string> channel_names;
    TimeBase base;
    bool step_known = false;  // a sample rate or a time step the file states
    SampleStep step;          // when known
};

// A level as the capture holds it: '0', '1', 'x' (unknown or changing) or
// 'z' (floating).
class ChangeSink {
  public:
    virtual ~ChangeSink() = default;
    virtual void start(const CaptureHeader& header) = 0;
    // Channel `channel` (an index into the header's names) takes `level` at
    // `time` ticks; times never decrease. The first value of each channel
    // comes as a change too.
    virtual void change(std::int64_t time, int channel, char level) = 0;
    // The capture ends at `time`; for a CSV without a stated step, the least
    // step between its rows (0 when it has fewer than two).
    virtual void finish(std::int64_t time, std::int64_t least_row_step) = 0;
};

}  // namespace acbus
