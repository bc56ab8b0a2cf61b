#pragma once
// The signals a run on a terminal answers without ending: SIGINT (the stand-in
// for the PC's Ctrl-Break, sent from outside, as raw mode turns a typed Ctrl-C
// into a key), SIGWINCH (the terminal was resized), SIGTSTP (a stop asked from
// outside) and SIGCONT (the process goes on after a stop). Their handlers only
// set a flag and write a byte to a self-pipe, so that a wait in poll(2) on the
// terminal and the pipe wakes; the host does the work on its own thread.

namespace acbus {

struct TerminalSignals {
    bool break_request = false;
    bool resized = false;
    bool stop_request = false;
    bool continued = false;
};

// Creates the self-pipe and installs the four handlers. False when the pipe
// cannot be made; nothing is installed then.
bool install_terminal_signal_handlers();

// Readable when a handler has run since the last take_terminal_signals.
int terminal_signal_fd();

// The signals that came since the last call, each flag cleared as it is read;
// the self-pipe is emptied first, so a signal that comes meanwhile wakes the
// next wait again.
TerminalSignals take_terminal_signals();

// Stops the process as SIGTSTP's own action would; returns once it is continued.
void stop_process();

// Puts back the handlers that were there before install_terminal_signal_handlers.
void remove_terminal_signal_handlers();

}  // namespace acbus
