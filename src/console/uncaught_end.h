#pragma once
// The last end of a run: an exception that nothing else caught, such as a
// failed allocation, ends it with one line on standard error and status 3,
// never with an abort and its core dump.

#include <functional>
#include <ostream>

namespace acbus {

// Runs `run` and gives its status; an exception that leaves it is written to
// `err` as "acbus: " and what it says, and gives status 3.
int run_to_an_uncaught_end(const std::function<int()>& run, std::ostream& err);

// Makes std::terminate, reached by an exception where none may leave (a
// destructor, a noexcept function), write that line and end with status 3.
// Installed before any other terminate handler, it is the one they hand on to.
void end_terminate_with_a_message();

}  // namespace acbus
