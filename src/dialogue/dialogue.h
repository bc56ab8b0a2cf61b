#pragma once
// The whole run: header, the two entries, the calculation, two screen pages
// with a key wait between them, the report file, and the end.

#include "console/console.h"

namespace acbus {

inline constexpr int PAGE_ONE_LAST_ROW = 12;

// Runs once on a started console and ends the run in one of its three ways;
// returns the termination status (0 normal, 3 after an error or a break).
int run_timing_report(Console& console);

}  // namespace acbus
