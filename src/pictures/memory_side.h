#pragma once
// The memory's side of a bus cycle, for one device behind its board: the
// address out of the latch, the chip select out of the decoder, the strobes
// as the memory sees them, and in a read the memory's data out, each in time
// like the chip's signals. Several devices each have a side of their own.
//
// The latch passes the address while ALE is high and holds it from ALE's
// fall until ALE rises again, so its output is the chip's address, from
// where the chip guarantees it, `latch` later; the decoder selects the
// memory `decoder` after that. The data out is not valid before the latest
// of the three accesses, through the buffer, and floats tDF after OE# rises.
// A board delay not given counts as 0; one given is drawn as a time of its
// own, from the signal it delays.

#include <optional>
#include <string>
#include <vector>

#include "design/design_values.h"
#include "pictures/bus_cycle.h"

namespace acbus {

// One of the device's times, or a board delay given, as an interval: from
// `start_ns` for `value` ns.
struct DeviceTime {
    std::string parameter;  // "tACC", "latch"
    ValueSource source;
    Single value;
    int lane;  // the lane it ends at
    double start_ns;
    double end_ns;
};

struct MemoryLane {
    std::string name;  // "latched address", "CE#", "OE#", "WE#", "data out"
    std::vector<Stretch> stretches;
};

struct MemorySide {
    CycleKind kind;
    std::vector<MemoryLane> lanes;
    std::vector<DeviceTime> times;
    // A read's data out, valid from the latest access plus the buffer; none
    // without an access time.
    std::optional<double> data_valid_ns;
};

// Whether the values hold a device's time, so that the device has a side.
bool has_device(const DesignValues& values);

MemorySide memory_side(const BusCycle& cycle, const DesignValues& values);

}  // namespace acbus
