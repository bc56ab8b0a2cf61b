#pragma once
// The host of a run without a terminal, for scripts and end-to-end tests: keys
// are bytes read from `input_fd`, the screen is kept at width 80 and written to
// `output_fd` as its transcript (see screen_text.h), files are POSIX files.
//
// - The end of the input is a break request, at every keyboard call from then on.
// - A poll of the keyboard takes a key only when its bytes are already there;
//   the key wait blocks between polls (wait_for_key), so it never spins while
//   a slow writer sends the next key.
// - The alarm and the bell are silent; nothing is written while the program
//   waits for a key.
// - Once the output cannot be written (its reader has gone), the transcript is
//   dropped and the run goes on. SIGPIPE must be ignored (the process host does it).

#include "console/host.h"

namespace acbus {

Host make_redirected_host(int input_fd, int output_fd);

}  // namespace acbus
