/*
 * Computes timing values from the crystal frequency and the wait states, with each arithmetic step
 * run under its own fault site. computed_timing_table is the full path: TOSC, a copy of the loaded
 * table, then timing_steps on each parameter row. The sure_to_compute tests judge beforehand, from
 * exponents alone, that no step can fault.
 */
#include "timings/timing_calculation.h"

#include "timings/fault_sites.h"

namespace acbus {

Single compute_tosc(Single xtal_mhz) {
    // MHz into 1000 gives nanoseconds: 16 MHz makes 62.5.
    return at_fault_site(fault_sites::TOSC_DIVISION,
                         [&] { return divide(single_from_integer(1000), xtal_mhz); });
}

// For factor 3, offset 55 and flag 1 at TOSC 62.5 with one wait state: 187.5, then 132.5, then
// 132.5 + 125 = 257.5. Without the flag, wait_extra stays empty.
TimingSteps timing_steps(const TimingRow& row, Single tosc_ns, Single wait_states) {
    TimingSteps steps;
    steps.product = at_fault_site(fault_sites::FACTOR_PRODUCT,
                                  [&] { return multiply(tosc_ns, row.tosc_factor); });
    steps.value = at_fault_site(fault_sites::OFFSET_SUBTRACTION,
                                [&] { return subtract(steps.product, row.offset_ns); });
    // Equal Singles have equal patterns.
    if (row.wait_flag != single_from_integer(1)) return steps;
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

void compute_timings_of(std::span<TimingRow> rows, std::span<const int> slots, Single tosc_ns,
                        Single wait_states) {
    // Slots count from 0 and must lie inside the span, as the index is not checked.
    for (const int slot : slots) {
        TimingRow& row = rows[static_cast<std::size_t>(slot)];
        row.value_ns = timing_steps(row, tosc_ns, wait_states).value;
    }
}

namespace {

// Whether |value| < 2^power: a Single's magnitude lies below 2^E.
bool below_power_of_two(Single value, int power) {
    // Factor 4 has exponent 3 and passes a power of 3; 8 has exponent 4 and fails.
    return is_zero(value) || value.exponent() <= power;
}

// These limits work together: the product stays below 2^113, the doubled period below 2^111 and
// the wait extra below 2^121. Raising one means working the bounds out again.
constexpr int LEAST_SURE_XTAL_POWER = -100;
constexpr int SURE_WAIT_STATES_POWER = 10;
constexpr int SURE_FACTOR_POWER = 3;
constexpr int SURE_OFFSET_POWER = 7;

}  // namespace

bool combination_sure_to_compute(Single xtal_mhz, Single wait_states) {
    // 2^(E - 1) <= |xtal| with E > -100.
    if (is_zero(xtal_mhz) || xtal_mhz.exponent() <= LEAST_SURE_XTAL_POWER) return false;
    return below_power_of_two(wait_states, SURE_WAIT_STATES_POWER);
}

// Wait flags are not examined, because the bounds already allow for the wait term on any row.
bool table_sure_to_compute(const TimingTable& loaded) {
    for (const TimingRow& row : parameter_rows(loaded))
        if (!below_power_of_two(row.tosc_factor, SURE_FACTOR_POWER) ||
            !below_power_of_two(row.offset_ns, SURE_OFFSET_POWER))
            return false;
    return true;
}

bool sure_to_compute(const TimingTable& loaded, Single xtal_mhz, Single wait_states) {
    return combination_sure_to_compute(xtal_mhz, wait_states) && table_sure_to_compute(loaded);
}

TimingTable computed_timing_table(Single xtal_mhz, Single wait_states) {
    // Comes before the table is copied, so a frequency of 0 faults before any row is computed.
    const Single tosc_ns = compute_tosc(xtal_mhz);
    TimingTable table = loaded_timing_table();
    compute_timings(table, tosc_ns, wait_states);
    return table;
}

}  // namespace acbus
