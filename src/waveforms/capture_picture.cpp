/*
 * Turns the worst read and the worst write cycle of a measurement into traces to draw.
 * measured_traces picks each cycle with its count, and measured_trace builds a line for each
 * control signal present, one for each AD byte, and a note on the limits failed or unresolved.
 * Edge times are carried twice, as a number and as decimal text, both derived from ticks and the
 * capture's time base.
 */
#include "waveforms/capture_picture.h"

#include <algorithm>

#include "print/number_text.h"
#include "waveforms/exact_interval.h"

namespace acbus {
namespace {

// Wide enough for a 64-bit tick count times a 64-bit numerator; __extension__ keeps pedantic
// builds from warning about the type.
__extension__ typedef __int128 Int128;

// The lines drawn as a strobe or clock, over the lane of their signal.
struct StrobeLine {
    Role role;
    Signal signal;
};
// The order here is the order of the lines in a trace.
constexpr StrobeLine STROBE_LINES[] = {
    {Role::clkout, Signal::clkout}, {Role::ale, Signal::ale},
    {Role::rd, Signal::rd},         {Role::wr, Signal::wr},
    {Role::ready, Signal::ready},   {Role::buswidth, Signal::buswidth},
};

// Relies on the AD roles standing last and in bit order; callers test is_ad first.
bool is_high_byte(Role role) {
    return static_cast<int>(role) >= static_cast<int>(ad_line(8));
}

bool is_ad(Role role) {
    return static_cast<int>(role) >= static_cast<int>(Role::ad0);
}

MeasuredEdge edge_of(std::int64_t ticks, const TimeBase& base, char level) {
    return {interval_ns({ticks, 0, 1}, base), exact_ns_text(ticks, base), level};
}

// Joins the labels of the parameters whose verdict is the one asked for. Those not measured in
// this cycle or without a bound are passed over, and an empty text means none matched.
std::string names_with(const MeasuredCycle& cycle, const CycleLimits& limits, const TimeBase& base,
                       const SampleInTicks& step, Verdict which) {
    std::string list;
    for (int index = 0; index < MEASURED_COUNT; ++index) {
        if (!cycle.measured[index] || limits.bound[index] == Bound::none) continue;
        if (judge_interval(cycle.interval[index], limits.bound[index], limits.limit[index], base,
                           step) != which)
            continue;
        if (!list.empty()) list += ", ";
        list += measured_label(static_cast<Measured>(index));
    }
    return list;
}

}  // namespace

std::string exact_ns_text(std::int64_t ticks, const TimeBase& base) {
    // ticks × n / d ns: exact in decimals when d has no prime factor but 2
    // and 5, written as digits × 10^−places.
    std::uint64_t rest = base.ns_denominator;
    // The denominator must not be zero, which would stay divisible by 2 for ever. For 1000 both
    // counts reach 3, giving three places; for 16 they are 4 and 0, giving four.
    int twos = 0;
    int fives = 0;
    while (rest % 2 == 0) rest /= 2, ++twos;
    while (rest % 5 == 0) rest /= 5, ++fives;
    const int places = std::max(twos, fives);
    // A denominator of 3 has endless decimals, so it takes the rounded text. The cap of 30 keeps
    // the power of ten within 128 bits.
    if (rest != 1 || places > 30) return shortest_text(interval_ns({ticks, 0, 1}, base));
    Int128 scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    Int128 digits = 0;
    // The denominator divides the scale exactly, so nothing is rounded: 3 ticks of 1/16 ns give 3
    // × 625 = 1875, shown as 0.1875. An overflow falls back to the rounded text.
    if (__builtin_mul_overflow(static_cast<Int128>(ticks), static_cast<Int128>(base.ns_numerator),
                               &digits) ||
        __builtin_mul_overflow(digits, scale / static_cast<Int128>(base.ns_denominator), &digits))
        return shortest_text(interval_ns({ticks, 0, 1}, base));
    const bool negative = digits < 0;
    if (negative) digits = -digits;
    std::string text;
    // The body runs once even for zero, which gives "0" instead of an empty text.
    do {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(digits % 10)));
        digits /= 10;
    } while (digits != 0);
    if (places > 0) {
        // Zeros in front leave a digit before the point: 1875 with four places becomes 01875, then
        // 0.1875. Trailing zeros go only inside this branch, so a whole 250 keeps its own.
        if (text.size() <= static_cast<std::size_t>(places))
            text.insert(0, static_cast<std::size_t>(places) + 1 - text.size(), '0');
        text.insert(text.size() - static_cast<std::size_t>(places), ".");
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return negative ? "-" + text : text;
}

MeasuredTrace measured_trace(CycleKind kind, const MeasuredCycle* cycle, std::int64_t cycles,
                             const std::array<bool, ROLE_COUNT>& present, const CycleLimits& limits,
                             const TimeBase& base, const SampleInTicks& step) {
    const std::string what = kind == CycleKind::read ? "read" : "write";
    MeasuredTrace trace{kind, cycle != nullptr, "", "", 0, {}};
    // A missing cycle still gives a trace, with a note and no lines, so the caller can show that
    // none was captured.
    if (!cycle) {
        trace.note = "Measured: no " + what + " cycle in the capture";
        return trace;
    }
    trace.at_ns = exact_ns_text(cycle->start, base);
    std::int64_t end = cycle->length;
    // The last edge may lie beyond the cycle's length; the end is stretched so that it still fits
    // the picture.
    if (!cycle->edges.empty()) end = std::max(end, cycle->edges.back().ticks);
    trace.end_ns = interval_ns({end, 0, 1}, base);
    for (const StrobeLine& strobe : STROBE_LINES) {
        if (!present[static_cast<int>(strobe.role)]) continue;
        const char initial = cycle->levels_at_start[static_cast<int>(strobe.role)];
        // A zero level means no value had been seen by the cycle's start, so the line begins as
        // unknown.
        MeasuredLine line{strobe.signal, false, initial == 0 ? 'x' : initial, {}};
        for (const CycleEdge& edge : cycle->edges)
            if (edge.role == strobe.role)
                line.edges.push_back(edge_of(edge.ticks, base, edge.level));
        trace.lines.push_back(std::move(line));
    }
    for (const bool high : {false, true}) {
        // One captured line of a byte is enough to draw that byte.
        bool any = false;
        for (int bit = high ? 8 : 0; bit < (high ? 16 : 8); ++bit)
            any = any || present[static_cast<int>(ad_line(bit))];
        if (!any) continue;
        MeasuredLine line{high ? Signal::ad_high : Signal::ad, true, 'c', {}};
        // Each edge is compared only with the last one kept, so merging relies on the edges being
        // in time order.
        for (const CycleEdge& edge : cycle->edges) {
            if (!is_ad(edge.role) || is_high_byte(edge.role) != high) continue;
            // Lines that change together are one change of the bus.
            if (!line.edges.empty() &&
                line.edges.back().exact_ns == exact_ns_text(edge.ticks, base))
                continue;
            line.edges.push_back(edge_of(edge.ticks, base, 'c'));
        }
        trace.lines.push_back(std::move(line));
    }
    // Unresolved limits are listed apart from failures, so a note can read "fails no limit" and
    // still name some that the sampling leaves open.
    const std::string failed = names_with(*cycle, limits, base, step, Verdict::fail);
    const std::string unresolved = names_with(*cycle, limits, base, step, Verdict::unresolved);
    trace.note = "Measured (blue): the worst " + what + " cycle of " + std::to_string(cycles) +
                 ", from " + shortest_text(interval_ns({cycle->start, 0, 1}, base)) +
                 " ns in the capture: " + (failed.empty() ? "fails no limit" : "fails " + failed) +
                 (unresolved.empty() ? "" : "; unresolved " + unresolved) +
                 (cycle->edges_cut
                      ? "; edges after the first " + std::to_string(MOST_CYCLE_EDGES) + " not drawn"
                      : "");
    return trace;
}

std::vector<MeasuredTrace> measured_traces(const WorstCycles& worst,
                                           const BusMeasurement& measurement,
                                           const CycleLimits& limits, const SampleInTicks& step) {
    const TimeBase& base = measurement.header().base;
    std::vector<MeasuredTrace> traces;
    // Gives two traces, read before write, even when a kind has no cycle.
    for (const CycleKind kind : {CycleKind::read, CycleKind::write}) {
        const bool read = kind == CycleKind::read;
        const std::optional<MeasuredCycle>& cycle =
            worst.worst(read ? CycleUse::read : CycleUse::write);
        // The pointer serves only for the call: the trace copies what it needs and keeps no link
        // to the cycle.
        traces.push_back(
            measured_trace(kind, cycle ? &*cycle : nullptr,
                           read ? measurement.counts().read : measurement.counts().written,
                           measurement.present(), limits, base, step));
    }
    return traces;
}

}  // namespace acbus
