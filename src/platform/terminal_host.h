#pragma once
// The host of a run on a terminal: the screen model drawn on it, its keys read
// from it in raw mode, and the terminal given back as it was at every end.
//
// - Drawing: at each update (before a key wait, before a file service, and at
//   the end) only the cells that changed go out, in one write, the cursor
//   hidden while they are drawn and then placed at the model's cursor; it is
//   shown only while the line editor waits for a key, as an underline, or a
//   block in insert mode.
// - Keys: the decoder of key_decoder.h, where a lone LF is Ctrl-J and a lone
//   Esc is told from a sequence by a wait of ESCAPE_TIMEOUT_MS for its next
//   byte. A wait blocks in poll(2) on the terminal and the signal self-pipe.
// - SIGINT is a break request, taken by the next key read or poll before any
//   key typed ahead. SIGWINCH draws the screen again in full, within the new
//   size. SIGTSTP gives the terminal back and stops; on SIGCONT raw mode comes
//   back and the screen is drawn again in full.
// - The alarm and code 7 on the screen are one terminal bell each, sent with
//   the next update.
// - The finish gives the terminal back and puts back the handlers those four
//   signals had before.
// - Files are POSIX files.

#include <optional>

#include "console/host.h"
#include "platform/terminal_environment.h"
#include "platform/terminal_output.h"

namespace acbus {

inline constexpr int ESCAPE_TIMEOUT_MS = 40;

struct TerminalSetup {
    int input_fd = 0;
    int output_fd = 1;
    TerminalSize size;
    int width = MAX_SCREEN_WIDTH;  // 80, or 40 on a terminal of 40 to 79 columns
    GlyphSet glyphs = GlyphSet::utf8;
};

// Raw mode, the signal handlers and the blank start: the host. Nothing, with
// the terminal untouched, when it cannot be put into raw mode.
std::optional<Host> make_terminal_host(const TerminalSetup& setup);

}  // namespace acbus
