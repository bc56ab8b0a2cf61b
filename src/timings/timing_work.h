#pragma once
// A timing's work shown: its formula in TOSC and the wait states n, then the
// numbers of the calculation's own steps in the order they are made, each
// with one decimal as the timing table shows a value, and the value:
// "3·TOSC − 55 + 2·TOSC·n = 187.5 − 55 + 0.0 = 132.5". A formula of one term
// has no numbers but its value: "TRHDZ max = TOSC = 62.5"; the TOSC row is
// the division it comes from: "TOSC = 1000 / XTAL = 62.5".

#include <string>

#include "console/argument_sources.h"
#include "timings/timing_calculation.h"
#include "timings/timing_table.h"

namespace acbus {

// The work of `row` from the steps that computed its value.
std::string timing_work(const TimingRow& row, const TimingSteps& steps, MessageCharset charset);

// The same with the row's label before it: "TAVDV max = 3·TOSC − 55 + ...".
std::string labelled_timing_work(const TimingRow& row, const TimingSteps& steps,
                                 MessageCharset charset);

}  // namespace acbus
