#pragma once
// The host this process runs on, and the process-wide setup it needs (signal
// dispositions). Only main includes this header, once, at the start.

#include <optional>
#include <ostream>

#include "console/argument_sources.h"
#include "console/host.h"

namespace acbus {

// The terminal when standard input and standard output are both terminals and
// TERM names one; otherwise the redirected host on standard input and
// output. Nothing when the terminal is too small for the screen: the reason is
// then written to standard error, and nothing is drawn.
std::optional<Host> console_host_for_process();

// The host of a run without the dialogue: nothing is shown, no key arrives
// (every read is a break request), and the files are the process's own. The
// terminal is not touched. A file-size limit comes back as the error of the
// write that meets it; the terminating signals take away a report not yet
// committed, as in the dialogue; a closed standard output ends the process by
// SIGPIPE, as it ends any filter.
Host quiet_host_for_process();

// What reading the arguments needs of this process: its files, and the
// character set of its locale for the messages.
ArgumentSources argument_sources_for_process();

// Standard output and standard error as streams that wait while a
// non-blocking output is full, so that a slow reader gets every byte. Standard
// output is buffered and written when the buffer is full and at each flush;
// standard error goes out at once, after what standard output holds. A stream
// goes bad at its first failed write and writes nothing more.
std::ostream& standard_output_stream();
std::ostream& standard_error_stream();

// Makes a closed output and a file-size limit come back as the errors EPIPE and
// EFBIG of the write that meets them, instead of ending the process.
void ignore_write_signals();

}  // namespace acbus
