#pragma once
// Everything the program does without the dialogue: the help, the version, a
// usage error, and the batch run that computes every combination asked for
// and writes it to standard output. None of it starts a console on the
// terminal or reads a key.

#include <functional>
#include <ostream>

#include "batch/command_line/command_line.h"
#include "console/console.h"

namespace acbus {

// Answers a command line that asks for anything but the dialogue, and returns
// the exit status: 0; 2 after a usage error; 3 when a combination
// failed or the report file or standard output could not be written.
// `quiet_host` is asked for a host only by --report: one that shows nothing,
// reads no key and has the process's own file services.
int run_without_dialogue(const CommandLine& command, const std::function<Host()>& quiet_host,
                         std::ostream& out, std::ostream& err);

}  // namespace acbus
