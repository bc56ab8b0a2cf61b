#include "timings/timing_calculation.h"

#include "timings/fault_sites.h"

namespace acbus {

Single compute_tosc(Single xtal_mhz) {
    return at_fault_site(fault_sites::TOSC_DIVISION,
                         [&] { return divide(single_from_integer(1000), xtal_mhz); });
}

TimingSteps timing_steps(const TimingRow& row, Single tosc_ns, Single wait_states) {
    TimingSteps steps;
    steps.product = at_fault_site(fault_sites::FACTOR_PRODUCT,
                                  [&] { return multiply(tosc_ns, row.tosc_factor); });
    steps.value = at_fault_site(fault_sites::OFFSET_SUBTRACTION,
                                [&] { return subtract(steps.product, row.offset_ns); });
    if (compare(row.wait_flag, single_from_integer(1)) != Ordering::equal) return steps;
    const Single period = at_fault_site(fault_sites::PERIOD_DOUBLING,
                                        [&] { return scale_by_power_of_two(tosc_ns, 1); });
    steps.wait_extra = at_fault_site(fault_sites::WAIT_STATE_PRODUCT,
                                     [&] { return multiply(wait_states, period); });
    steps.value = at_fault_site(fault_sites::WAIT_STATE_ADDITION,
                                [&] { return add(steps.value, *steps.wait_extra); });
    return steps;
}

void compute_timings(TimingTable& table, Single tosc_ns, Single wait_states) {
    for (TimingRow& row : parameter_rows(table))
        row.value_ns = timing_steps(row, tosc_ns, wait_states).value;
}

TimingTable computed_timing_table(Single xtal_mhz, Single wait_states) {
    const Single tosc_ns = compute_tosc(xtal_mhz);
    TimingTable table{};
    load_timing_table(table);
    compute_timings(table, tosc_ns, wait_states);
    return table;
}

}  // namespace acbus
