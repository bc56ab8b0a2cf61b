/*
 * Ends a run in one of three ways: each writes its closing text to the screen, then shares the
 * same shutdown and returns the exit status.
 */
#include "console/run_end.h"

#include <cstdio>
#include <string_view>

#include "console/exit_status.h"
#include "console/file_channel.h"
#include "console/screen_output.h"

namespace acbus {
namespace {

int finish(Console& console, int status) {
    // Files close first, while the host can still be asked to show the screen before a slow disk;
    // the finishing call comes after that.
    close_all_files_quietly(console);
    console_finish(console);
    return status;
}

}  // namespace

int end_run(Console& console) {
    write_char(console, CHAR_RETURN);
    return finish(console, STATUS_NORMAL);
}

int fatal_end(Console& console, const RuntimeError& error) {
    // An error without a site prints as 0000:0000.
    const FaultSite site = error.site().value_or(UNKNOWN_FAULT_SITE);
    char address[16];
    std::snprintf(address, sizeof address, "%04X:%04X", site.segment, site.offset);
    write_char(console, CHAR_RETURN);
    write_text(console, error_message(error.code()));
    write_text(console, " at address ");
    write_text(console, address);
    write_char(console, CHAR_RETURN);
    write_char(console, CHAR_RETURN);
    return finish(console, STATUS_ABANDONED);
}

int break_end(Console& console) {
    write_char(console, CHAR_RETURN);
    write_text(console, "*Break*");
    write_char(console, CHAR_RETURN);
    return finish(console, STATUS_ABANDONED);
}

}  // namespace acbus
