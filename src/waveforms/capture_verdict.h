#pragma once
// Each measured parameter against its computed limit, at the capture's
// sample resolution: an interval measured as m ticks lies in (m − s, m + s),
// s one sample. A limit is passed when that whole range meets it, failed
// when none of it does, and unresolved otherwise; TLHLH and TCLCL have no
// limit and are given with their computed value for information.

#include <cstdint>
#include <string_view>
#include <vector>

#include "numbers/single.h"
#include "timings/timing_table.h"
#include "waveforms/bus_measurement.h"
#include "waveforms/exact_interval.h"

namespace acbus {

enum class Verdict { pass, fail, unresolved, info, unmeasured };
std::string_view verdict_name(Verdict verdict);

enum class Bound { min, max, none };

struct ParameterVerdict {
    Measured parameter;
    std::string_view symbol;  // "TLHLL"
    Bound bound;
    Single limit;  // the computed value
    Verdict verdict;
    Extremes extremes;
    std::int64_t worst = 0;     // the least for a min, the greatest for a max, ticks
    std::int64_t worst_at = 0;  // the ALE rise that starts its cycle, ticks
    double least_ns = 0;        // for showing
    double greatest_ns = 0;
    double margin_ns = 0;  // worst − limit for a min, limit − worst for a max
    double worst_at_ns = 0;
};

struct CaptureVerdict {
    std::vector<ParameterVerdict> parameters;  // those the channels allow, in table order
    CycleCounts counts;
    double sample_ns = 0;  // the resolution, for showing
    bool any_failed = false;
    bool any_unresolved = false;
};

// One sample in ticks, as a fraction.
struct SampleInTicks {
    std::int64_t numerator = 1;
    std::uint64_t denominator = 1;
};

// A parameter's bound, from its label, and its computed limit.
Bound measured_bound(Measured parameter);
Single measured_limit(const TimingTable& table, Measured parameter);

// One interval of `ticks` against a bounded limit, a sample either way.
Verdict judge_interval(std::int64_t ticks, Bound bound, Single limit, const TimeBase& base,
                       const SampleInTicks& step);

CaptureVerdict judge_capture(const BusMeasurement& measurement, const TimingTable& table,
                             const SampleInTicks& step);

// The limits that tell an idle bus, from the computed table.
IdleLimits idle_limits(const TimingTable& table);

}  // namespace acbus
