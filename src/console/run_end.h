#pragma once
// The three ends of a run. Each closes every file, finishes the console and
// gives the termination status that main returns to the operating system:
// 0 after the normal end, 3 after a run-time error or a break.

#include "console/console.h"
#include "console/runtime_error.h"

namespace acbus {

// Thrown by the line editor on Ctrl-C or Ctrl-Break; ends the run with
// break_end where it is caught.
struct BreakRequest {};

// The fault site shown when an error leaves without one of its own.
inline constexpr FaultSite UNKNOWN_FAULT_SITE{0, 0};

int end_run(Console& console);
int fatal_end(Console& console, const RuntimeError& error);
int break_end(Console& console);

}  // namespace acbus
