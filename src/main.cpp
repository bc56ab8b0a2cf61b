/*
 * Starts the program and picks one of two routes: a command line that asks for something other
 * than the dialogue is handled without a console, and the dialogue runs on a console started from
 * the process host. The status of either route becomes the exit status.
 */
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/batch.h"
#include "batch/command_line/command_line.h"
#include "console/exit_status.h"
#include "console/uncaught_end.h"
#include "dialogue/dialogue.h"
#include "platform/process_host.h"

int main(int argc, char* argv[]) {
    acbus::end_terminate_with_a_message();
    return acbus::run_to_an_uncaught_end(
        [&] {
            const acbus::CommandLine command =
                acbus::read_command_line(std::vector<std::string_view>(argv + 1, argv + argc),
                                         acbus::argument_sources_for_process());
            // quiet_host_for_process is handed over as a function, not called here.
            if (command.action != acbus::CommandLine::Action::dialogue)
                return acbus::run_without_dialogue(command, acbus::quiet_host_for_process,
                                                   acbus::standard_output_stream(),
                                                   acbus::standard_error_stream());
            std::optional<acbus::Host> host = acbus::console_host_for_process();
            // Without a console host the run stops before any dialogue.
            if (!host) return acbus::STATUS_NO_CONSOLE;
            acbus::Console console = acbus::console_start(std::move(*host));
            return acbus::run_timing_report(console);
        },
        acbus::standard_error_stream());
}
