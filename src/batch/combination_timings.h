#pragma once
// The timing table for every combination of the crystals and wait states of a
// batch run, each computed as the dialogue computes its one combination.
// Nothing is kept from one combination to the next: the combinations are
// computed again each time they are gone through, so that a run needs no more
// memory for a million of them than for one.

#include <cstdint>
#include <functional>

#include "batch/command_line/value_list.h"
#include "numbers/single.h"
#include "timings/timing_table.h"

namespace acbus {

struct Combination {
    Single xtal_mhz;
    Single wait_states;
};

struct BatchTimings {
    const ValueList& xtal_mhz;
    const ValueList& wait_states;
    TimingTable rows;  // the loaded table: labels and descriptions, no values

    std::uint64_t count() const { return xtal_mhz.count * wait_states.count; }
};

BatchTimings batch_timings(const ValueList& xtal_mhz, const ValueList& wait_states);

using ComputedCombination = std::function<void(const Combination&, const TimingTable&)>;

// Every combination in order, crystals in the order given and wait states
// within each: its table to `computed`, or its run-time error to `failed`.
void for_each_combination(const BatchTimings& timings, const ComputedCombination& computed,
                          const std::function<void(const Combination&, int error_code)>& failed);

// Each combination that fails, in order, to `failed`; one that is sure to
// compute is passed over without being computed.
void for_each_failure(const BatchTimings& timings,
                      const std::function<void(const Combination&, int error_code)>& failed);

// The same for a run whose every combination is known to compute.
void for_each_computed(const BatchTimings& timings, const ComputedCombination& computed);

}  // namespace acbus
