/*
 * Runs the timing report on the process's console and returns its status.
 */
#include "platform/process_host.h"
#include "report/program_flow.h"

int main() {
    acbus::Console console = acbus::console_start(acbus::console_host_for_process());
    return acbus::run_timing_report(console);
}
