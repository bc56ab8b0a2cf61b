#pragma once
// TOSC and the value of every timing parameter, in Single arithmetic with a
// rounding after each step.

#include <optional>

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

// The run's steps in its order: compute_tosc, a freshly loaded table,
// compute_timings.
TimingTable computed_timing_table(Single xtal_mhz, Single wait_states);

}  // namespace acbus
