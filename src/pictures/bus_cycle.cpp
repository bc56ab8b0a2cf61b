#include "pictures/bus_cycle.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

#include "numbers/binary64.h"
#include "print/number_text.h"

namespace acbus {
namespace {

// Where an interval starts, in TOSC from the start of the cycle, and whether
// the wait states come before that edge.
struct Placement {
    std::string_view parameter;
    Signal signal;
    int start_tosc;
    bool after_wait_states;
    bool in_read;
    bool in_write;
};

// The cycle on the TOSC grid: ALE rises at 0 and falls at 1, the address is
// valid from 0 and held until 2, RD# or WR# falls at 2 and rises at 3 plus the
// wait states, ALE rises again at 4 plus the wait states. CLKOUT falls at
// every even TOSC, so its fall at 2 plus the wait states precedes the rise of
// RD#, and READY and BUSWIDTH are sampled at 2. The chip's inputs are drawn
// valid from where it needs them, at the ends of their setups (InputEdges).
constexpr Placement PLACEMENTS[] = {
    {"TOSC", Signal::clkout, 1, false, true, true},
    {"TCLCL", Signal::clkout, 0, false, true, true},
    {"TAVYV max", Signal::ready, 0, false, true, true},
    {"TLLYV max", Signal::ready, 1, false, true, true},
    {"TCLYX max", Signal::ready, 2, false, true, true},
    {"TLLYX min", Signal::ready, 1, false, true, true},
    {"TLLYX max", Signal::ready, 1, false, true, true},
    {"TAVGV max", Signal::buswidth, 0, false, true, true},
    {"TLLGV max", Signal::buswidth, 1, false, true, true},
    {"TAVDV max", Signal::ad, 0, false, true, false},
    {"TRLDV max", Signal::ad, 2, false, true, false},
    {"TCLDV max", Signal::ad, 2, true, true, false},
    {"TRHDZ max", Signal::ad, 3, true, true, false},
    {"TLHLH", Signal::ale, 0, false, true, true},
    {"TLHLL min", Signal::ale, 0, false, true, true},
    {"TLHLL max", Signal::ale, 0, false, true, true},
    {"TAVLL min", Signal::ale, 0, false, true, true},
    {"TLLAX min", Signal::ad, 1, false, true, true},
    {"TLLRL min", Signal::rd, 1, false, true, false},
    {"TRLRH min", Signal::rd, 2, false, true, false},
    {"TRHLH min", Signal::ale, 3, true, true, false},
    {"TRHLH max", Signal::ale, 3, true, true, false},
    {"TLLWL min", Signal::wr, 1, false, false, true},
    {"TQVWH min", Signal::ad, 2, false, false, true},
    {"TWLWH min", Signal::wr, 2, false, false, true},
    {"TWHQX min", Signal::ad, 3, true, false, true},
    {"TWHLH min", Signal::ale, 3, true, false, true},
    {"TWHLH max", Signal::ale, 3, true, false, true},
    {"TWHBX min", Signal::bhe_inst, 3, true, false, true},
    {"TWHAX min", Signal::ad_high, 3, true, false, true},
    {"TRHBX min", Signal::bhe_inst, 3, true, true, false},
    {"TRHAX min", Signal::ad_high, 3, true, true, false},
};

constexpr std::string_view SIGNAL_NAMES[SIGNAL_COUNT] = {
    "CLKOUT", "ALE", "AD", "AD8-15", "BHE#,INST", "RD#", "WR#", "READY", "BUSWIDTH",
};

// Times on the grid: `tosc` TOSC periods, plus the wait states' periods.
struct Grid {
    double tosc;
    int wait_states;
    double at(int tosc_count, bool after_wait_states = false) const {
        return tosc * (tosc_count + (after_wait_states ? 2 * wait_states : 0));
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
// which stand before the grid's edge by their offsets.
struct InputEdges {
    double data_valid;      // read: TAVDV, TRLDV and TCLDV
    double ready_valid;     // TAVYV and TLLYV
    double ready_released;  // the maximum holds, TLLYX max and TCLYX max
    double buswidth_valid;  // TAVGV and TLLGV
};

double earliest_end(const std::vector<Interval>& intervals,
                    std::initializer_list<std::string_view> parameters) {
    double earliest = HUGE_VAL;
    for (const Interval& interval : intervals)
        for (std::string_view parameter : parameters)
            if (interval.parameter == parameter) earliest = std::min(earliest, interval.end_ns);
    return earliest;
}

InputEdges input_edges(const std::vector<Interval>& intervals) {
    return {earliest_end(intervals, {"TAVDV max", "TRLDV max", "TCLDV max"}),
            earliest_end(intervals, {"TAVYV max", "TLLYV max"}),
            earliest_end(intervals, {"TLLYX max", "TCLYX max"}),
            earliest_end(intervals, {"TAVGV max", "TLLGV max"})};
}

// Stretches in time order within the drawn span; one that an earlier edge
// has swallowed is left out.
struct Stretches {
    double end;
    std::vector<Stretch> list;
    Stretches& then(double from, double to, Level level, std::string_view text = "") {
        from = std::clamp(from, list.empty() ? 0.0 : list.back().to_ns, end);
        to = std::clamp(to, from, end);
        if (to > from) list.push_back({from, to, level, text});
        return *this;
    }
};

std::vector<SignalTrace> traces_of(CycleKind kind, const Grid& grid, const InputEdges& inputs) {
    const bool read = kind == CycleKind::read;
    const double rise = grid.at(3, true);  // RD# or WR# back high
    const double next = grid.at(4, true);  // the next cycle's ALE
    const double end = grid.at(5, true);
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
    // The data in is sampled as RD# rises; after it the memory lets go of
    // the bus, which must float by the end of TRHDZ.
    const double data_valid = inputs.data_valid;
    traces.push_back(
        {Signal::ad, read ? Stretches{end, {}}
                                .then(0, std::min(grid.at(2), data_valid), Level::valid, "address")
                                .then(grid.at(2), data_valid, Level::floating)
                                .then(data_valid, rise, Level::valid, "data in")
                                .then(rise, next, Level::undefined)
                                .then(next, end, Level::valid, "address")
                                .list
                          : Stretches{end, {}}
                                .then(0, grid.at(2), Level::valid, "address")
                                .then(grid.at(2), next, Level::valid, "data out")
                                .then(next, end, Level::valid, "address")
                                .list});
    traces.push_back({Signal::ad_high,
                      {{0, next, Level::valid, "address"}, {next, end, Level::valid, "address"}}});
    traces.push_back(
        {Signal::bhe_inst, {{0, next, Level::valid, ""}, {next, end, Level::valid, ""}}});
    traces.push_back({Signal::rd, read ? strobe : idle});
    traces.push_back({Signal::wr, read ? idle : strobe});
    traces.push_back(
        {Signal::ready, Stretches{end, {}}
                            .then(0, inputs.ready_valid, Level::undefined)
                            .then(inputs.ready_valid, inputs.ready_released, Level::valid)
                            .then(inputs.ready_released, end, Level::undefined)
                            .list});
    traces.push_back({Signal::buswidth, Stretches{end, {}}
                                            .then(0, inputs.buswidth_valid, Level::undefined)
                                            .then(inputs.buswidth_valid, next, Level::valid)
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
        const double start = grid.at(place.start_tosc, place.after_wait_states);
        cycle.intervals.push_back(
            {std::string(place.parameter), value, place.signal, start, start + to_binary64(value)});
    }
    cycle.traces = traces_of(kind, grid, input_edges(cycle.intervals));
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
