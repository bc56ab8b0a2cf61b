#pragma once
// --capture: a capture read and every bus cycle in it checked against one
// combination's limits, the report written only once the whole capture is
// read.

#include <ostream>

#include "batch/command_line/command_line.h"
#include "console/argument_sources.h"

namespace acbus {

// The exit status: 0 when nothing fails, 1 when a limit fails, 3 when the
// capture cannot be read or the combination not computed, with nothing on
// `out` then.
int run_capture(const BatchRequest& request, std::ostream& out, std::ostream& err);

}  // namespace acbus
