#include "pictures/bus_cycle.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

#include "numbers/binary64.h"
#include "print/number_text.h"

namespace acbus {
namespace {

// Which wait states come before the edge an interval starts at: none, all
// of them, or all but the last, for READY's holds, which follow the last
// sample that finds READY low.
enum class After { none, wait_states, wait_states_but_one };

// Where an interval starts, in TOSC from the start of the cycle, and whether
// it runs back from that edge.
struct Placement {
    std::string_view parameter;
    Signal signal;
    int start_tosc;
    After after;
    bool in_read;
    bool in_write;
    bool backwards = false;
};

// The cycle on the TOSC grid: ALE rises at 0 and falls at 1, the address is
// valid from TAVLL before that fall to TLLAX after it, RD# or WR# falls at 2
// and rises at 3 plus the wait states, ALE rises again at 4 plus the wait
// states. CLKOUT falls at every even TOSC, so its fall at 2 plus the wait
// states precedes the rise of RD#; READY and BUSWIDTH are sampled at 2, and
// READY again one CLKOUT period later for each wait state. The chip's inputs
// are drawn valid from where it needs them, at the ends of their setups
// (InputEdges).
constexpr Placement PLACEMENTS[] = {
    {"TOSC", Signal::clkout, 1, After::none, true, true},
    {"TCLCL", Signal::clkout, 0, After::none, true, true},
    {"TAVYV max", Signal::ready, 0, After::none, true, true},
    {"TLLYV max", Signal::ready, 1, After::none, true, true},
    {"TCLYX max", Signal::ready, 2, After::wait_states_but_one, true, true},
    {"TLLYX min", Signal::ready, 1, After::wait_states_but_one, true, true},
    {"TLLYX max", Signal::ready, 1, After::wait_states_but_one, true, true},
    {"TAVGV max", Signal::buswidth, 0, After::none, true, true},
    {"TLLGV max", Signal::buswidth, 1, After::none, true, true},
    {"TAVDV max", Signal::ad, 0, After::none, true, false},
    {"TRLDV max", Signal::ad, 2, After::none, true, false},
    {"TCLDV max", Signal::ad, 2, After::wait_states, true, false},
    {"TRHDZ max", Signal::ad, 3, After::wait_states, true, false},
    {"TLHLH", Signal::ale, 0, After::none, true, true},
    {"TLHLL min", Signal::ale, 0, After::none, true, true},
    {"TLHLL max", Signal::ale, 0, After::none, true, true},
    {"TAVLL min", Signal::ad, 1, After::none, true, true, true},
    {"TLLAX min", Signal::ad, 1, After::none, true, true},
    {"TLLRL min", Signal::rd, 1, After::none, true, false},
    {"TRLRH min", Signal::rd, 2, After::none, true, false},
    {"TRHLH min", Signal::ale, 3, After::wait_states, true, false},
    {"TRHLH max", Signal::ale, 3, After::wait_states, true, false},
    {"TLLWL min", Signal::wr, 1, After::none, false, true},
    {"TQVWH min", Signal::ad, 3, After::wait_states, false, true, true},
    {"TWLWH min", Signal::wr, 2, After::none, false, true},
    {"TWHQX min", Signal::ad, 3, After::wait_states, false, true},
    {"TWHLH min", Signal::ale, 3, After::wait_states, false, true},
    {"TWHLH max", Signal::ale, 3, After::wait_states, false, true},
    {"TWHBX min", Signal::bhe_inst, 3, After::wait_states, false, true},
    {"TWHAX min", Signal::ad_high, 3, After::wait_states, false, true},
    {"TRHBX min", Signal::bhe_inst, 3, After::wait_states, true, false},
    {"TRHAX min", Signal::ad_high, 3, After::wait_states, true, false},
};

constexpr std::string_view SIGNAL_NAMES[SIGNAL_COUNT] = {
    "CLKOUT", "ALE", "AD", "AD8-15", "BHE#,INST", "RD#", "WR#", "READY", "BUSWIDTH",
};

// Times on the grid: `tosc` TOSC periods, plus the wait states' periods.
struct Grid {
    double tosc;
    int wait_states;
    double at(int tosc_count, bool after_wait_states = false) const {
        return at(tosc_count, after_wait_states ? After::wait_states : After::none);
    }
    double at(int tosc_count, After after) const {
        const int waits = after == After::wait_states           ? wait_states
                          : after == After::wait_states_but_one ? std::max(wait_states - 1, 0)
                                                                : 0;
        return tosc * (tosc_count + 2 * waits);
    }
};

std::vector<Stretch> clock(const Grid& grid, double end) {
    std::vector<Stretch> stretches;
    for (int k = 0; grid.at(k) < end; ++k)
        stretches.push_back(
            {grid.at(k), grid.at(k + 1), k % 2 == 0 ? Level::low : Level::high, ""});
    return stretches;
}

// Where the chip needs its inputs, from the ends of the intervals that bound
// them: each is valid from the earliest end of the setups that it must meet,
// which stand before the grid's edge by their offsets. And where the chip
// guarantees what it drives: from the ends of its setups to the ends of its
// holds.
struct Ends {
    double data_valid;      // read: TAVDV, TRLDV and TCLDV
    double ready_valid;     // TAVYV and TLLYV
    double ready_held;      // the minimum hold, TLLYX min
    double ready_released;  // the maximum holds, TLLYX max and TCLYX max
    double buswidth_valid;  // TAVGV and TLLGV
    double address_valid;   // TAVLL, back from ALE's fall
    double address_held;    // TLLAX
    double data_out_valid;  // write: TQVWH, back from WR#'s rise
    double data_out_held;   // write: TWHQX
    double high_held;       // TRHAX or TWHAX
    double bhe_held;        // TRHBX or TWHBX
};

double earliest_end(const std::vector<Interval>& intervals,
                    std::initializer_list<std::string_view> parameters) {
    double earliest = HUGE_VAL;
    for (const Interval& interval : intervals)
        for (std::string_view parameter : parameters)
            if (interval.parameter == parameter) earliest = std::min(earliest, interval.end_ns);
    return earliest;
}

Ends ends_of(const std::vector<Interval>& intervals) {
    return {earliest_end(intervals, {"TAVDV max", "TRLDV max", "TCLDV max"}),
            earliest_end(intervals, {"TAVYV max", "TLLYV max"}),
            earliest_end(intervals, {"TLLYX min"}),
            earliest_end(intervals, {"TLLYX max", "TCLYX max"}),
            earliest_end(intervals, {"TAVGV max", "TLLGV max"}),
            earliest_end(intervals, {"TAVLL min"}),
            earliest_end(intervals, {"TLLAX min"}),
            earliest_end(intervals, {"TQVWH min"}),
            earliest_end(intervals, {"TWHQX min"}),
            earliest_end(intervals, {"TRHAX min", "TWHAX min"}),
            earliest_end(intervals, {"TRHBX min", "TWHBX min"})};
}

std::vector<Stretch> ready_stretches(const Grid& grid, const Ends& ends, double end) {
    if (grid.wait_states == 0)
        return Stretches{end, {}}
            .then(0, ends.ready_valid, Level::undefined)
            .then(ends.ready_valid, ends.ready_released, Level::valid)
            .then(ends.ready_released, end, Level::undefined)
            .list;
    // Low at each sample that adds a wait state, high again within the holds
    // of the last of them, and held high until the minimum hold of the
    // sample that finds it high, one CLKOUT period later.
    const double next_held = ends.ready_held + 2 * grid.tosc;
    return Stretches{end, {}}
        .then(0, ends.ready_valid, Level::undefined)
        .then(ends.ready_valid, ends.ready_held, Level::low)
        .then(ends.ready_held, ends.ready_released, Level::changing)
        .then(ends.ready_released, next_held, Level::high)
        .then(next_held, end, Level::undefined)
        .list;
}

std::vector<SignalTrace> traces_of(CycleKind kind, const Grid& grid, const Ends& ends) {
    const bool read = kind == CycleKind::read;
    const double rise = grid.at(3, true);  // RD# or WR# back high
    const double next = grid.at(4, true);  // the next cycle's ALE
    const double end = grid.at(5, true);
    // The next cycle's address, valid as this one's was, from its ALE.
    const double next_valid = next + ends.address_valid;
    const std::vector<Stretch> strobe = {{0, grid.at(2), Level::high, ""},
                                         {grid.at(2), rise, Level::low, ""},
                                         {rise, end, Level::high, ""}};
    const std::vector<Stretch> idle = {{0, end, Level::high, ""}};
    std::vector<SignalTrace> traces;
    traces.push_back({Signal::clkout, clock(grid, end)});
    traces.push_back({Signal::ale,
                      {{0, grid.at(1), Level::high, ""},
                       {grid.at(1), next, Level::low, ""},
                       {next, end, Level::high, ""}}});
    // The chip lets go of the bus as RD# falls. The data in is sampled as
    // RD# rises; after it the memory lets go of the bus, which must float by
    // the end of TRHDZ.
    const double data_valid = ends.data_valid;
    Stretches ad{end, {}};
    ad.then(0, ends.address_valid, Level::changing)
        .then(ends.address_valid, ends.address_held, Level::valid, "address");
    if (read)
        ad.then(ends.address_held, std::min(grid.at(2), data_valid), Level::changing)
            .then(grid.at(2), data_valid, Level::floating)
            .then(data_valid, rise, Level::valid, "data in")
            .then(rise, next, Level::undefined);
    else
        ad.then(ends.address_held, ends.data_out_valid, Level::changing)
            .then(ends.data_out_valid, ends.data_out_held, Level::valid, "data out");
    ad.then(ad.list.back().to_ns, next_valid, Level::changing)
        .then(next_valid, end, Level::valid, "address");
    traces.push_back({Signal::ad, ad.list});
    // The upper address and BHE#,INST hold past the strobe's rise, valid from
    // where the address is.
    auto held = [&](double held_until, std::string_view text) {
        return Stretches{end, {}}
            .then(0, ends.address_valid, Level::changing)
            .then(ends.address_valid, held_until, Level::valid, text)
            .then(held_until, next_valid, Level::changing)
            .then(next_valid, end, Level::valid, text)
            .list;
    };
    traces.push_back({Signal::ad_high, held(ends.high_held, "address")});
    traces.push_back({Signal::bhe_inst, held(ends.bhe_held, "")});
    traces.push_back({Signal::rd, read ? strobe : idle});
    traces.push_back({Signal::wr, read ? idle : strobe});
    traces.push_back({Signal::ready, ready_stretches(grid, ends, end)});
    traces.push_back({Signal::buswidth, Stretches{end, {}}
                                            .then(0, ends.buswidth_valid, Level::undefined)
                                            .then(ends.buswidth_valid, next, Level::valid)
                                            .then(next, end, Level::undefined)
                                            .list});
    return traces;
}

std::string_view symbol_of(std::string_view parameter) {
    return parameter.substr(0, parameter.find(' '));
}

}  // namespace

std::string_view signal_name(Signal signal) {
    return SIGNAL_NAMES[static_cast<int>(signal)];
}

std::string_view level_name(Level level) {
    switch (level) {
        case Level::high:
            return "high";
        case Level::low:
            return "low";
        case Level::valid:
            return "valid";
        case Level::floating:
            return "floating";
        case Level::undefined:
            return "undefined";
        case Level::changing:
            return "changing";
    }
    return "undefined";
}

Stretches& Stretches::then(double from, double to, Level level, std::string_view text) {
    from = std::clamp(from, list.empty() ? 0.0 : list.back().to_ns, end);
    to = std::clamp(to, from, end);
    if (to > from) list.push_back({from, to, level, text});
    return *this;
}

double first_event(const Interval& interval) {
    return interval.backwards ? interval.end_ns : interval.start_ns;
}

const Interval* interval_named(const BusCycle& cycle, std::string_view parameter) {
    for (const Interval& interval : cycle.intervals)
        if (interval.parameter == parameter) return &interval;
    return nullptr;
}

namespace {

// The row of the table with this label, trimmed ("TAVDV max").
const TimingRow& row_labelled(const TimingTable& table, std::string_view trimmed_label) {
    for (const TimingRow& row : parameter_rows(table))
        if (trimmed(row.label) == trimmed_label) return row;
    throw std::logic_error("no timing row " + std::string(trimmed_label));
}

}  // namespace

BusCycle bus_cycle(CycleKind kind, const TimingTable& table, int wait_states) {
    const Grid grid{to_binary64(row_labelled(table, "TOSC").value_ns), wait_states};
    BusCycle cycle{kind, grid.tosc, grid.at(4, true), grid.at(5, true), {}, {}, {}};
    for (const Placement& place : PLACEMENTS) {
        if (!(kind == CycleKind::read ? place.in_read : place.in_write)) continue;
        const Single value = row_labelled(table, place.parameter).value_ns;
        const double start = grid.at(place.start_tosc, place.after);
        const double length = to_binary64(value);
        cycle.intervals.push_back({std::string(place.parameter), value, place.signal, start,
                                   place.backwards ? start - length : start + length,
                                   place.backwards});
    }
    cycle.traces = traces_of(kind, grid, ends_of(cycle.intervals));
    // A min and a max of the same parameter from the same edge bound a window.
    for (const Interval& min : cycle.intervals) {
        if (!min.parameter.ends_with(" min")) continue;
        for (const Interval& max : cycle.intervals)
            if (max.parameter.ends_with(" max") &&
                symbol_of(max.parameter) == symbol_of(min.parameter))
                cycle.windows.push_back(
                    {std::string(symbol_of(min.parameter)), min.signal, min.end_ns, max.end_ns});
    }
    return cycle;
}

}  // namespace acbus
