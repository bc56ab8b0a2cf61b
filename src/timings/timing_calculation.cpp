#include "timings/timing_calculation.h"

#include "timings/fault_sites.h"

namespace acbus {

Single compute_tosc(Single xtal_mhz) {
    return at_fault_site(fault_sites::TOSC_DIVISION,
                         [&] { return divide(single_from_integer(1000), xtal_mhz); });
}

void compute_timings(TimingTable& table, Single tosc_ns, Single wait_states) {
    const Single one = single_from_integer(1);
    for (TimingRow& row : parameter_rows(table)) {
        const Single product = at_fault_site(fault_sites::FACTOR_PRODUCT,
                                             [&] { return multiply(tosc_ns, row.tosc_factor); });
        row.value_ns = at_fault_site(fault_sites::OFFSET_SUBTRACTION,
                                     [&] { return subtract(product, row.offset_ns); });
        // Equal Singles have equal patterns.
        if (row.wait_flag != one) continue;
        const Single period = at_fault_site(fault_sites::PERIOD_DOUBLING,
                                            [&] { return scale_by_power_of_two(tosc_ns, 1); });
        const Single extra = at_fault_site(fault_sites::WAIT_STATE_PRODUCT,
                                           [&] { return multiply(wait_states, period); });
        row.value_ns = at_fault_site(fault_sites::WAIT_STATE_ADDITION,
                                     [&] { return add(row.value_ns, extra); });
    }
}

TimingTable computed_timing_table(Single xtal_mhz, Single wait_states) {
    const Single tosc_ns = compute_tosc(xtal_mhz);
    TimingTable table = loaded_timing_table();
    compute_timings(table, tosc_ns, wait_states);
    return table;
}

}  // namespace acbus
