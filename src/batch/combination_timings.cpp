/*
 * Walks the crystals and, within each, the wait states, computing a fresh timing table for each
 * pair and handing it or its error code to a callback. The loaded rows are shared and only copied,
 * so no values pass from one combination to the next.
 */
#include "batch/combination_timings.h"

#include "console/runtime_error.h"
#include "timings/timing_calculation.h"

namespace acbus {

BatchTimings batch_timings(const ValueList& xtal_mhz, const ValueList& wait_states) {
    // The result refers to both lists without copying them, so they must outlive it.
    return BatchTimings{xtal_mhz, wait_states, loaded_timing_table()};
}

void for_each_combination(const BatchTimings& timings, const ComputedCombination& computed,
                          const std::function<void(const Combination&, int error_code)>& failed) {
    for_each_value(timings.xtal_mhz, [&](Single xtal) {
        for_each_value(timings.wait_states, [&](Single wait) {
            const Combination combination{xtal, wait};
            // The calculation's steps as computed_timing_table takes them, on
            // a copy of the run's loaded table.
            TimingTable table = timings.rows;
            try {
                compute_timings(table, compute_tosc(xtal), wait);
            } catch (const RuntimeError& error) {
                // With no failure callback, as for_each_computed calls it, the error goes on to
                // the caller and ends the walk.
                if (!failed) throw;
                failed(combination, error.code());
                // Leaves only this call of the inner lambda; the walk goes on with the next wait
                // state.
                return;
            }
            computed(combination, table);
        });
    });
}

void for_each_failure(const BatchTimings& timings,
                      const std::function<void(const Combination&, int error_code)>& failed) {
    for_each_value(timings.xtal_mhz, [&](Single xtal) {
        for_each_value(timings.wait_states, [&](Single wait) {
            if (sure_to_compute(timings.rows, xtal, wait)) return;
            TimingTable table = timings.rows;
            try {
                compute_timings(table, compute_tosc(xtal), wait);
            } catch (const RuntimeError& error) {
                failed(Combination{xtal, wait}, error.code());
            }
        });
    });
}

void for_each_computed(const BatchTimings& timings, const ComputedCombination& computed) {
    for_each_combination(timings, computed, {});
}

}  // namespace acbus
