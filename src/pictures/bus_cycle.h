#pragma once
// The read and the write cycle of the bus in time, from the computed timing
// table: every signal's edges on the grid of TOSC, the cycle lengthened by
// one CLKOUT period (2 TOSC) for each wait state, and every parameter of the
// cycle as an interval of exactly its computed value from the edge it is
// measured from. The nominal edge a parameter ends at lies on the grid; its
// value is that grid interval less the parameter's offset, so the interval's
// far end stands where the chip guarantees or requires the edge. A setup
// time runs back from the edge it names, so that its far end is where the
// chip guarantees the signal valid.
//
// Each signal the chip drives is valid only where the chip guarantees it,
// and changing between; the chip's inputs are valid where the chip needs
// them. With wait states READY is low at every sample that adds one.
//
// All times are in ns from the rising edge of ALE that starts the cycle, as
// binary64: each is a Single, a small multiple of TOSC, or the sum of two of
// them, which is exact while their exponents lie within 29 of each other (at
// every crystal a bus runs at).

#include <string>
#include <string_view>
#include <vector>

#include "numbers/single.h"
#include "timings/timing_table.h"

namespace acbus {

enum class CycleKind { read, write };

// The signals drawn, top to bottom, named as the timing table names them.
enum class Signal { clkout, ale, ad, ad_high, bhe_inst, rd, wr, ready, buswidth };
inline constexpr int SIGNAL_COUNT = 9;
std::string_view signal_name(Signal signal);

// A stretch of one signal: a strobe or clock high or low, or a bus that holds
// a value (named), floats or is not yet defined; or a signal the chip drives
// that may be changing, between the ends of what the chip guarantees.
enum class Level { high, low, valid, floating, undefined, changing };
std::string_view level_name(Level level);

struct Stretch {
    double from_ns;
    double to_ns;
    Level level;
    std::string_view text;  // what a valid bus holds: "address", "data in", ...
};

// Stretches in time order within the drawn span, 0 to `end`; one that an
// earlier edge has swallowed is left out.
struct Stretches {
    double end;
    std::vector<Stretch> list;
    Stretches& then(double from, double to, Level level, std::string_view text = "");
};

struct SignalTrace {
    Signal signal;
    std::vector<Stretch> stretches;  // in time order, end to start
};

// One parameter as an interval: from `start_ns` for `value` ns (to the left
// when the value is negative), or back from it for a setup time.
struct Interval {
    std::string parameter;  // the table's label, trimmed: "TAVDV max"
    Single value;
    Signal signal;  // the signal the parameter ends at, where it is drawn
    double start_ns;
    double end_ns;  // start_ns + value, exactly; start_ns - value when backwards
    bool backwards = false;
};

// Where the first of the two events a parameter's name gives stands: the
// edge it is measured from, or for a setup time the far end, where the
// signal is valid. A sum of times that starts with it is measured from here.
double first_event(const Interval& interval);

// The span between the ends of a parameter's min and max intervals, where
// the edge they bound may lie.
struct Window {
    std::string parameter;  // the symbol: "TLHLL"
    Signal signal;
    double from_ns;  // the end of the min interval
    double to_ns;    // the end of the max interval
};

struct BusCycle {
    CycleKind kind;
    double tosc_ns;
    double length_ns;                 // ALE to ALE: (4 + 2 × wait states) × TOSC
    double drawn_ns;                  // the cycle and the first TOSC of the next one
    std::vector<SignalTrace> traces;  // one per signal, in the order of Signal
    std::vector<Interval> intervals;  // in the order of the timing table
    std::vector<Window> windows;
};

// The cycle of a computed table at a whole number of wait states (0 or more).
BusCycle bus_cycle(CycleKind kind, const TimingTable& table, int wait_states);

// The interval of a parameter in the cycle, or none when the cycle lacks it.
const Interval* interval_named(const BusCycle& cycle, std::string_view parameter);

}  // namespace acbus
