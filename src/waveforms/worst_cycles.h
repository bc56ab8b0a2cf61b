#pragma once
// The worst read and the worst write cycle of a capture, with their edges:
// the one with the least margin over the limits it was judged on, the
// earliest of equals. Only the cycle under way, the one just closed (whose
// data hold and next ALE high may still come) and the worst so far are
// kept, never the whole capture; a cycle keeps at most MOST_CYCLE_EDGES
// edges.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "numbers/single.h"
#include "timings/timing_table.h"
#include "waveforms/bus_measurement.h"
#include "waveforms/capture_verdict.h"

namespace acbus {

inline constexpr std::size_t MOST_CYCLE_EDGES = 4096;

// A change of a bus line, in ticks from the ALE rise that starts its cycle.
struct CycleEdge {
    std::int64_t ticks;
    Role role;
    char level;
};

struct MeasuredCycle {
    CycleUse use = CycleUse::other;
    std::int64_t start = 0;                          // the ALE rise, in the capture's ticks
    std::int64_t length = 0;                         // to the next ALE rise
    std::array<char, ROLE_COUNT> levels_at_start{};  // each line just before the rise
    std::vector<CycleEdge> edges;  // in time order, to the next ALE fall after the cycle
    bool edges_cut = false;        // more than MOST_CYCLE_EDGES
    std::array<bool, MEASURED_COUNT> measured{};
    std::array<std::int64_t, MEASURED_COUNT> interval{};
    // The parameter of the least margin among those with a bound, if any.
    std::optional<Measured> least_margin;
};

// The limits that rank the cycles, by parameter.
struct CycleLimits {
    std::array<Bound, MEASURED_COUNT> bound{};
    std::array<Single, MEASURED_COUNT> limit{};
};
CycleLimits cycle_limits(const TimingTable& table);

// −1, 0 or 1 as the margin of `a` over its limit is below, at or above that
// of `b`, exactly; the margin is interval − limit for a min, limit −
// interval for a max.
int compare_margins(Measured a, std::int64_t a_ticks, Measured b, std::int64_t b_ticks,
                    const CycleLimits& limits, const TimeBase& base);

class WorstCycles : public CycleWatcher {
  public:
    explicit WorstCycles(CycleLimits limits);

    void capture_started(const CaptureHeader& header) override;
    void cycle_started(std::int64_t time) override;
    void cycle_closed(std::int64_t start, std::int64_t time, CycleUse use) override;
    void line_changed(std::int64_t time, Role role, char level) override;
    void measured(Measured parameter, std::int64_t interval, std::int64_t at) override;
    void capture_finished() override;

    // The worst read or write cycle, or none when the capture has none.
    const std::optional<MeasuredCycle>& worst(CycleUse use) const {
        return use == CycleUse::read ? worst_read_ : worst_write_;
    }
    const TimeBase& base() const { return base_; }

  private:
    void add_edge(MeasuredCycle& cycle, std::int64_t time, Role role, char level);
    void settle();

    CycleLimits limits_;
    TimeBase base_;
    std::array<char, ROLE_COUNT> levels_{};
    bool current_open_ = false;
    MeasuredCycle current_;
    bool closed_waiting_ = false;  // the cycle just closed, not yet ranked
    bool closed_tail_ = false;     // its edges still gathered, to the next ALE fall
    MeasuredCycle closed_;
    std::optional<MeasuredCycle> worst_read_;
    std::optional<MeasuredCycle> worst_write_;
};

}  // namespace acbus
