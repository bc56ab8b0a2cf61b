#pragma once
// Every signal handler of the process, in two groups. The signals that end the
// process but can be caught (SIGTERM, SIGHUP, SIGQUIT, SIGINT and the others
// whose default is to end it) run the
// cleanups of whatever must not outlive the process (a terminal in raw mode, a
// half-written file), and the process still ends by the signal it was sent, so
// its parent sees that signal. The signals a run on a terminal answers without
// ending: SIGINT (the stand-in for the PC's Ctrl-Break, sent from outside, as
// raw mode turns a typed Ctrl-C into a key), SIGWINCH (the terminal was
// resized), SIGTSTP (a stop asked from outside) and SIGCONT (the process goes
// on after a stop). Their handlers only set a flag and write a byte to a
// self-pipe, so that a wait in poll(2) on the terminal and the pipe wakes; the
// host does the work on its own thread.

#include <signal.h>

namespace acbus {

// ---- The signals that end the process ---------------------------------------

// An async-signal-safe action to run when a catchable signal ends the process.
using TerminationCleanup = void (*)();

// Adds a cleanup to a small fixed number of slots; nothing is allocated, so the
// handler can read them at any moment. Running out of slots is a program fault.
void add_termination_cleanup(TerminationCleanup cleanup);

// SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
// SIGPROF, SIGXCPU, SIGXFSZ and SIGPIPE run the cleanups in reverse order of
// adding, then end the process by that same signal. A SIGXFSZ that the process
// sent itself (a write beyond the file-size limit) is passed over: the write
// fails instead. A signal that the parent left ignored (as `nohup` does for
// SIGHUP) stays ignored; a caller that wants a closed output to be an error
// ignores SIGPIPE after this.
void install_termination_handlers();

// Holds the terminating signals off while it lives, so that a step and the
// record of it that a cleanup reads (a file made and its path noted) happen
// as one. A signal sent meanwhile arrives when it ends.
struct TerminationSignalsHeld {
    TerminationSignalsHeld();
    ~TerminationSignalsHeld();
    TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
    TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;
    sigset_t previous_mask;
};

// ---- The signals a run on a terminal answers ------------------------------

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
