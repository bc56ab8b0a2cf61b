/*
 * Keeps a running search for the tightest read and write cycle while a measurement reports its
 * events. An ALE rise resets current_, line changes and intervals fill it, and closing swaps it
 * into closed_, where late intervals and edges can still arrive. settle() then ranks closed_
 * against the worst of its use, once another cycle closes or the capture finishes. capture_started
 * has to come before the intervals, because their margins are compared through base_.
 */
#include "waveforms/worst_cycles.h"

#include <utility>

#include "waveforms/exact_interval.h"

namespace acbus {

CycleLimits cycle_limits(const TimingTable& table) {
    CycleLimits limits;
    for (int index = 0; index < MEASURED_COUNT; ++index) {
        const auto parameter = static_cast<Measured>(index);
        limits.bound[index] = measured_bound(parameter);
        limits.limit[index] = measured_limit(table, parameter);
    }
    return limits;
}

int compare_margins(Measured a, std::int64_t a_ticks, Measured b, std::int64_t b_ticks,
                    const CycleLimits& limits, const TimeBase& base) {
    // margin = s × (ticks × tick − limit), s = 1 for a min and −1 for a max:
    // margin a < margin b  ⇔  (sa × a − sb × b) × tick < sa × La − sb × Lb.
    const int ia = static_cast<int>(a);
    const int ib = static_cast<int>(b);
    const bool a_min = limits.bound[ia] == Bound::min;
    const bool b_min = limits.bound[ib] == Bound::min;
    // A max enters with its sign turned, and lb already carries the minus of the right-hand side,
    // so la and lb add up. With a tick of 10, a min of 10 ticks over 80 (margin 20) against a max
    // of 12 ticks under 150 (margin 30) gives 22 ticks, 220 < 230, so −1.
    const std::int64_t ticks = (a_min ? a_ticks : -a_ticks) - (b_min ? b_ticks : -b_ticks);
    const Single la = a_min ? limits.limit[ia] : negate(limits.limit[ia]);
    const Single lb = b_min ? negate(limits.limit[ib]) : limits.limit[ib];
    return compare_interval({ticks, 0, 1}, base, {la, lb});
}

WorstCycles::WorstCycles(CycleLimits limits) : limits_(std::move(limits)) {}

void WorstCycles::capture_started(const CaptureHeader& header) {
    base_ = header.base;
}

void WorstCycles::add_edge(MeasuredCycle& cycle, std::int64_t time, Role role, char level) {
    if (cycle.edges.size() >= MOST_CYCLE_EDGES) {
        cycle.edges_cut = true;
        return;
    }
    cycle.edges.push_back({time - cycle.start, role, level});
}

void WorstCycles::cycle_started(std::int64_t time) {
    current_open_ = true;
    current_.use = CycleUse::other;
    current_.start = time;
    current_.length = 0;
    current_.levels_at_start = levels_;
    current_.edges.clear();
    current_.edges_cut = false;
    current_.measured = {};
    current_.interval = {};
    current_.least_margin.reset();
}

void WorstCycles::cycle_closed(std::int64_t start, std::int64_t time, CycleUse use) {
    // Ranking comes before the swap below, which would otherwise hand the unranked cycle to
    // current_ to be overwritten.
    if (closed_waiting_) settle();
    if (!current_open_ || current_.start != start || use == CycleUse::other) return;
    current_.use = use;
    current_.length = time - start;
    // The buffers change hands; the next cycle reuses the settled one's.
    std::swap(closed_, current_);
    closed_waiting_ = true;
    closed_tail_ = true;
    current_open_ = false;
}

void WorstCycles::line_changed(std::int64_t time, Role role, char level) {
    levels_[static_cast<int>(role)] = level;
    if (current_open_) add_edge(current_, time, role, level);
    // One change can belong to both cycles: at 1450, a cycle closed from 1000 to 1400 stores 450,
    // past its length, and the one opened at 1400 stores 50. The ALE fall that ends the tail is
    // itself stored.
    if (closed_tail_) {
        add_edge(closed_, time, role, level);
        if (role == Role::ale && level == '0') closed_tail_ = false;
    }
}

void WorstCycles::measured(Measured parameter, std::int64_t interval, std::int64_t at) {
    MeasuredCycle* cycle = nullptr;
    if (current_open_ && current_.start == at) cycle = &current_;
    // A data hold ends after its cycle has closed.
    else if (closed_waiting_ && closed_.start == at)
        cycle = &closed_;
    if (!cycle) return;
    const int index = static_cast<int>(parameter);
    cycle->measured[index] = true;
    cycle->interval[index] = interval;
    // An interval without a bound is recorded but takes no part in the ranking.
    if (limits_.bound[index] == Bound::none) return;
    if (!cycle->least_margin ||
        compare_margins(parameter, interval, *cycle->least_margin,
                        cycle->interval[static_cast<int>(*cycle->least_margin)], limits_,
                        base_) < 0)
        cycle->least_margin = parameter;
}

void WorstCycles::settle() {
    closed_waiting_ = false;
    closed_tail_ = false;
    std::optional<MeasuredCycle>& worst =
        closed_.use == CycleUse::read ? worst_read_ : worst_write_;
    // The first cycle of its use is taken even with no margin to judge it by.
    bool worse = !worst;
    if (!worse && closed_.least_margin) {
        // A cycle judged on nothing ranks after every judged one.
        worse = !worst->least_margin ||
                compare_margins(
                    *closed_.least_margin,
                    closed_.interval[static_cast<int>(*closed_.least_margin)], *worst->least_margin,
                    worst->interval[static_cast<int>(*worst->least_margin)], limits_, base_) < 0;
    }
    if (worse) worst = closed_;
}

void WorstCycles::capture_finished() {
    // No later cycle closes to settle the last one.
    if (closed_waiting_) settle();
}

}  // namespace acbus
