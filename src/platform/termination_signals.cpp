#include "platform/termination_signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace acbus {
namespace {

// SIGINT is among them for the runs without a terminal, where Ctrl-C typed at
// the shell still ends the process; a run on the terminal takes SIGINT over
// as its break request and gives it back at the end.
constexpr int TERMINATING_SIGNALS[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};
constexpr int CLEANUP_SLOTS = 8;

// A slot is filled before the count that makes it visible to the handler.
std::atomic<TerminationCleanup> cleanups[CLEANUP_SLOTS];
std::atomic<int> cleanup_count{0};

static_assert(std::atomic<TerminationCleanup>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void on_terminating_signal(int signal_number) {
    // The other terminating signals are blocked while this runs (sa_mask), so
    // the cleanups run once.
    for (int slot = cleanup_count.load(); slot-- > 0;) cleanups[slot].load()();

    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal_number, &default_action, nullptr);
    sigset_t this_signal;
    sigemptyset(&this_signal);
    sigaddset(&this_signal, signal_number);
    sigprocmask(SIG_UNBLOCK, &this_signal, nullptr);
    raise(signal_number);
    // Not reached: the signal's default action ends the process.
    _exit(128 + signal_number);
}

sigset_t terminating_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal_number : TERMINATING_SIGNALS) sigaddset(&set, signal_number);
    return set;
}

}  // namespace

void add_termination_cleanup(TerminationCleanup cleanup) {
    const int slot = cleanup_count.load();
    if (slot == CLEANUP_SLOTS || cleanup == nullptr) std::abort();
    cleanups[slot].store(cleanup);
    cleanup_count.store(slot + 1);
}

void install_termination_handlers() {
    struct sigaction action {};
    action.sa_handler = on_terminating_signal;
    action.sa_mask = terminating_signals();
    // The handler never returns, so no flag for restarting a call is needed.
    action.sa_flags = 0;
    for (int signal_number : TERMINATING_SIGNALS) {
        struct sigaction previous {};
        sigaction(signal_number, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN) continue;
        sigaction(signal_number, &action, nullptr);
    }
}

TerminationSignalsHeld::TerminationSignalsHeld() {
    const sigset_t held = terminating_signals();
    sigprocmask(SIG_BLOCK, &held, &previous_mask);
}

TerminationSignalsHeld::~TerminationSignalsHeld() {
    sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
}

}  // namespace acbus
