/*
 * Passes a test's arguments to the program's own command line reader, together with one fixed set
 * of sources for files and messages.
 */
#include "support/command_lines.h"

#include "platform/capture_files.h"
#include "platform/small_file.h"

namespace acbus::testing {

ArgumentSources argument_sources_for_tests() {
    return {read_small_file, MessageCharset::utf8, open_capture_file};
}

CommandLine read_command_line(const std::vector<std::string_view>& arguments) {
    return acbus::read_command_line(arguments, argument_sources_for_tests());
}

}  // namespace acbus::testing
