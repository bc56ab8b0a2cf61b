#pragma once
// The one place that handles the signals that end the process but can be
// caught (SIGTERM, SIGHUP, SIGQUIT, SIGINT): whatever must not outlive the process (a
// terminal in raw mode, a half-written file) registers a cleanup here, and the
// process still ends by the signal it was sent, so its parent sees that signal.

#include <signal.h>

namespace acbus {

// An async-signal-safe action to run when a catchable signal ends the process.
using TerminationCleanup = void (*)();

// Adds a cleanup to a small fixed number of slots; nothing is allocated, so the
// handler can read them at any moment. Running out of slots is a program fault.
void add_termination_cleanup(TerminationCleanup cleanup);

// SIGTERM, SIGHUP, SIGQUIT and SIGINT run the cleanups in reverse order of adding, then
// end the process by that same signal. A signal that the parent left ignored
// (as `nohup` does for SIGHUP) stays ignored.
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

}  // namespace acbus
