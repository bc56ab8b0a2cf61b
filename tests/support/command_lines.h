#pragma once
// The command line as the tests read it: files by the process's own reading
// and messages quoted for a UTF-8 terminal, whatever locale the tests run in.
// Inside acbus::testing it stands in for the program's reading of two
// arguments.

#include <string_view>
#include <vector>

#include "batch/command_line/command_line.h"

namespace acbus::testing {

ArgumentSources argument_sources_for_tests();

CommandLine read_command_line(const std::vector<std::string_view>& arguments);

}  // namespace acbus::testing
