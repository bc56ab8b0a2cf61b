#include "batch/combination_timings.h"

#include "console/runtime_error.h"
#include "timings/timing_calculation.h"

namespace acbus {

BatchTimings batch_timings(const ValueList& xtal_mhz, const ValueList& wait_states) {
    BatchTimings timings{xtal_mhz, wait_states, {}};
    load_timing_table(timings.rows);
    return timings;
}

void for_each_combination(const BatchTimings& timings, const ComputedCombination& computed,
                          const std::function<void(const Combination&, int error_code)>& failed) {
    for_each_value(timings.xtal_mhz, [&](Single xtal) {
        for_each_value(timings.wait_states, [&](Single wait) {
            const Combination combination{xtal, wait};
            std::optional<TimingTable> table;
            try {
                table = computed_timing_table(xtal, wait);
            } catch (const RuntimeError& error) {
                if (!failed) throw;
                failed(combination, error.code());
                return;
            }
            computed(combination, *table);
        });
    });
}

void for_each_computed(const BatchTimings& timings, const ComputedCombination& computed) {
    for_each_combination(timings, computed, {});
}

}  // namespace acbus
