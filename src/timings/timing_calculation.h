#pragma once
// TOSC and the value of every timing parameter, in Single arithmetic with a
// rounding after each step.

#include "numbers/single.h"
#include "timings/timing_table.h"

namespace acbus {

// 1000 / xtal_mhz: "Division by zero" for a frequency of 0.
Single compute_tosc(Single xtal_mhz);

// For every row before the end row:
// ((tosc_factor × TOSC) − offset_ns) + (wait_states × (2 × TOSC)), the last
// term only where the wait flag is exactly 1, evaluated in this order.
void compute_timings(TimingTable& table, Single tosc_ns, Single wait_states);

// The run's steps in its order: compute_tosc, a freshly loaded table (a copy
// of the one loaded for the run), compute_timings.
TimingTable computed_timing_table(Single xtal_mhz, Single wait_states);

}  // namespace acbus
