#pragma once
// The one place that handles the signals that end the process but can be
// caught (SIGTERM, SIGHUP, SIGQUIT): whatever must not outlive the process (a
// terminal in raw mode, a half-written file) registers a cleanup here, and the
// process still ends by the signal it was sent, so its parent sees that signal.

namespace acbus {

// An async-signal-safe action to run when a catchable signal ends the process.
using TerminationCleanup = void (*)();

// Adds a cleanup to a small fixed number of slots; nothing is allocated, so the
// handler can read them at any moment. Running out of slots is a program fault.
void add_termination_cleanup(TerminationCleanup cleanup);

// SIGTERM, SIGHUP and SIGQUIT run the cleanups in reverse order of adding, then
// end the process by that same signal. A signal that the parent left ignored
// (as `nohup` does for SIGHUP) stays ignored.
void install_termination_handlers();

}  // namespace acbus
