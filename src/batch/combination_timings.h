#pragma once
// The timing table for every combination of the crystals and wait states of a
// batch run, each computed as the dialogue computes its one combination.

#include <vector>

#include "numbers/single.h"
#include "timings/timing_table.h"

namespace acbus {

struct Combination {
    Single xtal_mhz;
    Single wait_states;
};

struct BatchTimings {
    TimingTable rows;                       // the loaded table: labels and descriptions, no values
    int row_count = 0;                      // the rows before the end row
    std::vector<Combination> combinations;  // crystals in order, wait states within each
    std::vector<Single> values_ns;          // row_count values for each combination, in order
};

struct CombinationFailure {
    Combination combination;
    int error_code;
};

struct BatchComputation {
    BatchTimings timings;                      // the combinations that were computed
    std::vector<CombinationFailure> failures;  // the others, in order
};

BatchComputation compute_combinations(const std::vector<Single>& xtal_mhz,
                                      const std::vector<Single>& wait_states);

// The table of one computed combination, values stored.
TimingTable computed_table(const BatchTimings& timings, std::size_t combination);

}  // namespace acbus
