#include "platform/process_host.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/capture_files.h"
#include "platform/fd_io.h"
#include "platform/fd_output_stream.h"
#include "platform/posix_files.h"
#include "platform/redirected_host.h"
#include "platform/signal_handlers.h"
#include "platform/small_file.h"
#include "platform/terminal_environment.h"
#include "platform/terminal_host.h"

namespace acbus {
namespace {

constexpr int INPUT_FD = 0;
constexpr int OUTPUT_FD = 1;
constexpr int ERROR_FD = 2;

bool runs_on_terminal() {
    return isatty(INPUT_FD) && isatty(OUTPUT_FD) && names_a_terminal(std::getenv("TERM"));
}

bool locale_is_utf8() {
    return locale_uses_utf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

GlyphSet glyphs_of_locale() {
    return locale_is_utf8() ? GlyphSet::utf8 : GlyphSet::ascii;
}

// Without a terminal a closed output or a file-size limit is an error of the
// write, not an end of the process.
Host redirected_host() {
    ignore_write_signals();
    return make_redirected_host(INPUT_FD, OUTPUT_FD);
}

}  // namespace

std::ostream& standard_output_stream() {
    // A batch output's pieces are some tens of kilobytes; a buffer of the
    // same order takes each in one or two writes.
    static FdOutputBuffer buffer(OUTPUT_FD, 64 * 1024);
    static std::ostream stream(&buffer);
    return stream;
}

std::ostream& standard_error_stream() {
    static FdOutputBuffer buffer(ERROR_FD, 0);
    static std::ostream stream(&buffer);
    // A message comes after the output written before it.
    static const bool tied = (stream.tie(&standard_output_stream()), true);
    (void)tied;
    return stream;
}

void ignore_write_signals() {
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
}

std::optional<Host> console_host_for_process() {
    // On the terminal every terminating signal gives the terminal back first.
    install_termination_handlers();
    if (!runs_on_terminal()) return redirected_host();

    TerminalSetup setup;
    setup.input_fd = INPUT_FD;
    setup.output_fd = OUTPUT_FD;
    // A terminal that does not tell its size is taken as 80 columns by 24 lines.
    setup.size = terminal_size_of(OUTPUT_FD).value_or(TerminalSize{});
    std::optional<int> width = screen_width_for(setup.size);
    if (!width) {
        ignore_write_signals();
        write_fully(ERROR_FD, too_small_message(setup.size) + '\n');
        return std::nullopt;
    }
    setup.width = *width;
    setup.glyphs = glyphs_of_locale();
    std::optional<Host> host = make_terminal_host(setup);
    if (!host) return redirected_host();
    return host;
}

ArgumentSources argument_sources_for_process() {
    ArgumentSources sources;
    sources.read_small_file = read_small_file;
    sources.open_capture = open_capture_file;
    sources.charset = locale_is_utf8() ? MessageCharset::utf8 : MessageCharset::ascii;
    return sources;
}

Host quiet_host_for_process() {
    // A terminating signal still takes away a report that was not committed.
    install_termination_handlers();
    Host host;
    host.keyboard.next = [](KeyWait) { return KeyEvent{KeyEvent::Kind::break_request, {}}; };
    host.files = posix_file_services();
    return host;
}

}  // namespace acbus
