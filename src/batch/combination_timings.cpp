#include "batch/combination_timings.h"

#include "console/runtime_error.h"
#include "timings/timing_calculation.h"

namespace acbus {

BatchComputation compute_combinations(const std::vector<Single>& xtal_mhz,
                                      const std::vector<Single>& wait_states) {
    BatchComputation result;
    BatchTimings& timings = result.timings;
    load_timing_table(timings.rows);
    timings.row_count = static_cast<int>(parameter_rows(timings.rows).size());
    timings.values_ns.reserve(xtal_mhz.size() * wait_states.size() * timings.row_count);
    for (const Single xtal : xtal_mhz) {
        for (const Single wait : wait_states) {
            try {
                const TimingTable table = computed_timing_table(xtal, wait);
                for (const TimingRow& row : parameter_rows(table))
                    timings.values_ns.push_back(row.value_ns);
                timings.combinations.push_back({xtal, wait});
            } catch (const RuntimeError& error) {
                result.failures.push_back({{xtal, wait}, error.code()});
            }
        }
    }
    return result;
}

TimingTable computed_table(const BatchTimings& timings, std::size_t combination) {
    TimingTable table = timings.rows;
    auto value = timings.values_ns.begin() + combination * timings.row_count;
    for (TimingRow& row : parameter_rows(table)) row.value_ns = *value++;
    return table;
}

}  // namespace acbus
