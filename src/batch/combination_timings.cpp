#include "batch/combination_timings.h"

#include "console/runtime_error.h"
#include "timings/timing_calculation.h"

namespace acbus {
namespace {

int rows_before_end(const TimingTable& table) {
    int count = 0;
    while (!is_end_row(table[count])) ++count;
    return count;
}

}  // namespace

BatchComputation compute_combinations(const std::vector<Single>& xtal_mhz,
                                      const std::vector<Single>& wait_states) {
    BatchComputation result;
    BatchTimings& timings = result.timings;
    load_timing_table(timings.rows);
    timings.row_count = rows_before_end(timings.rows);
    timings.values_ns.reserve(xtal_mhz.size() * wait_states.size() * timings.row_count);
    for (const Single xtal : xtal_mhz) {
        for (const Single wait : wait_states) {
            try {
                const TimingTable table = computed_timing_table(xtal, wait);
                for (int row = 0; row < timings.row_count; ++row)
                    timings.values_ns.push_back(table[row].value_ns);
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
    const std::size_t first = combination * timings.row_count;
    for (int row = 0; row < timings.row_count; ++row)
        table[row].value_ns = timings.values_ns[first + row];
    return table;
}

}  // namespace acbus
