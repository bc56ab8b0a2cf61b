#pragma once
// TOSC and the value of every timing parameter, in Single arithmetic with a
// rounding after each step.

#include <optional>
#include <span>

#include "numbers/single.h"
#include "timings/timing_table.h"

namespace acbus {

// 1000 / xtal_mhz: "Division by zero" for a frequency of 0.
Single compute_tosc(Single xtal_mhz);

// One row's steps, each rounded to a Single as it is made: the product of
// TOSC and the factor, the value after the offset is subtracted, and on a row
// with the wait flag exactly 1 the wait states' extra (wait_states × (2 ×
// TOSC)) and the value after it is added.
struct TimingSteps {
    Single product;
    std::optional<Single> wait_extra;
    Single value;
};
TimingSteps timing_steps(const TimingRow& row, Single tosc_ns, Single wait_states);

// For every row before the end row:
// ((tosc_factor × TOSC) − offset_ns) + (wait_states × (2 × TOSC)), the last
// term only where the wait flag is exactly 1, evaluated in this order by
// timing_steps.
void compute_timings(TimingTable& table, Single tosc_ns, Single wait_states);
// The same for the parameter rows (parameter_rows of a table) of `slots` alone, each by
// timing_steps as compute_timings makes it; the other rows keep what they hold. Only where
// sure_to_compute holds does it give what compute_timings would: elsewhere a
// row left out might have faulted.
void compute_timings_of(std::span<TimingRow> parameter_rows, std::span<const int> slots,
                        Single tosc_ns, Single wait_states);

// Whether the calculation of these values on `loaded` is sure to end without
// a run-time error: a crystal of at least 2^-100 MHz in magnitude, fewer than
// 2^10 wait states in magnitude, and a table whose factors lie below 2^3 and
// offsets below 2^7 in magnitude. TOSC then lies below 2^110, and every step
// of every row below 2^122, far from an Overflow. False says nothing: the
// calculation may or may not fault.
bool sure_to_compute(const TimingTable& loaded, Single xtal_mhz, Single wait_states);
// Its two halves: the table's, which a run that computes many combinations on
// one table asks once, and the combination's.
bool table_sure_to_compute(const TimingTable& loaded);
bool combination_sure_to_compute(Single xtal_mhz, Single wait_states);

// The run's steps in its order: compute_tosc, a freshly loaded table (a copy
// of the one loaded for the run), compute_timings.
TimingTable computed_timing_table(Single xtal_mhz, Single wait_states);

}  // namespace acbus
