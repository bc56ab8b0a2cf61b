#pragma once
// The terminal's raw mode and the one routine that gives the terminal back as
// it was: its settings, and the cursor visible in its own shape. Every way out
// reaches that routine: the three ends of the run (through the host's finish),
// an exception that nothing caught (std::terminate), the signals that end the
// process (through the termination handlers, without waiting), and a stop by
// SIGTSTP.

#include <termios.h>

namespace acbus {

// The settings of raw mode: no echo, no line buffering, no signal keys (Ctrl-C,
// Ctrl-Z, Ctrl-\ arrive as bytes), no flow control (Ctrl-S, Ctrl-Q arrive as
// bytes), CR kept as CR, every byte delivered at once. Output is left alone.
termios raw_settings_of(const termios& settings);

// Keeps the settings of the terminal on `input_fd` for restore_terminal and
// puts it into raw mode; `output_fd` is where the cursor is given back. False,
// and nothing changed, when the settings cannot be read or set.
bool enter_raw_mode(int input_fd, int output_fd);

// Raw mode again after the process was stopped and continued.
void reenter_raw_mode();

// Gives the terminal back as enter_raw_mode found it and shows the cursor in
// the terminal's default shape. Only the first call after entering raw mode
// (of this or the restore when a signal ends the process) does anything.
void restore_terminal();

// Makes std::terminate and the terminating signals restore the terminal first;
// once per process, later calls do nothing.
void restore_terminal_at_abnormal_ends();

}  // namespace acbus
