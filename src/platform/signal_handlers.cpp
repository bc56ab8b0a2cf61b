#include "platform/signal_handlers.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <iterator>

namespace acbus {
namespace {

// ---- The signals that end the process ---------------------------------------

// SIGINT is among them for the runs without a terminal, where Ctrl-C typed at
// the shell still ends the process; a run on the terminal takes SIGINT over
// as its break request and gives it back at the end.
// The others are every signal whose default action ends the process and that
// someone may send it, the terminal's and the report's state being the same
// whatever the signal.
constexpr int TERMINATING_SIGNALS[] = {SIGTERM, SIGHUP,    SIGQUIT, SIGINT,  SIGUSR1, SIGUSR2,
                                       SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE};
constexpr int CLEANUP_SLOTS = 8;

// A slot is filled before the count that makes it visible to the handler.
std::atomic<TerminationCleanup> cleanups[CLEANUP_SLOTS];
std::atomic<int> cleanup_count{0};

static_assert(std::atomic<TerminationCleanup>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void on_terminating_signal(int signal_number, siginfo_t* info, void*) {
    // A write beyond the file-size limit sends SIGXFSZ from the process itself;
    // the write then fails with EFBIG, and that is reported as no room.
    if (signal_number == SIGXFSZ && info != nullptr && info->si_pid == getpid()) return;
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

// ---- The signals a run on a terminal answers ------------------------------

std::atomic<bool> break_flag{false};
std::atomic<bool> resize_flag{false};
std::atomic<bool> stop_flag{false};
std::atomic<bool> continue_flag{false};
int wake_read_fd = -1;
int wake_write_fd = -1;

constexpr int HANDLED_SIGNALS[] = {SIGINT, SIGWINCH, SIGTSTP, SIGCONT};
struct sigaction previous_actions[std::size(HANDLED_SIGNALS)];
bool installed = false;

static_assert(std::atomic<bool>::is_always_lock_free);

void wake() {
    const int saved_errno = errno;
    const char byte = 's';
    // A full pipe already wakes the wait; the byte is not needed then.
    [[maybe_unused]] ssize_t ignored = write(wake_write_fd, &byte, 1);
    errno = saved_errno;
}

extern "C" void on_break(int) {
    break_flag.store(true);
    wake();
}
extern "C" void on_resize(int) {
    resize_flag.store(true);
    wake();
}
extern "C" void on_stop(int) {
    stop_flag.store(true);
    wake();
}
extern "C" void on_continue(int) {
    continue_flag.store(true);
    wake();
}

void handle(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

bool make_non_blocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 &&
           fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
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
    action.sa_sigaction = on_terminating_signal;
    action.sa_mask = terminating_signals();
    // The handler returns only for the SIGXFSZ of a write, whose call has
    // failed already; any other call goes on.
    action.sa_flags = SA_SIGINFO | SA_RESTART;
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

bool install_terminal_signal_handlers() {
    if (wake_read_fd < 0) {
        int ends[2];
        if (pipe(ends) != 0) return false;
        if (!make_non_blocking(ends[0]) || !make_non_blocking(ends[1])) {
            close(ends[0]);
            close(ends[1]);
            return false;
        }
        wake_read_fd = ends[0];
        wake_write_fd = ends[1];
    }
    if (!installed) {
        for (std::size_t i = 0; i < std::size(HANDLED_SIGNALS); ++i)
            sigaction(HANDLED_SIGNALS[i], nullptr, &previous_actions[i]);
        installed = true;
    }
    handle(SIGINT, on_break);
    handle(SIGWINCH, on_resize);
    handle(SIGTSTP, on_stop);
    handle(SIGCONT, on_continue);
    return true;
}

int terminal_signal_fd() {
    return wake_read_fd;
}

TerminalSignals take_terminal_signals() {
    char bytes[64];
    while (read(wake_read_fd, bytes, sizeof bytes) > 0) {
    }
    TerminalSignals signals;
    signals.break_request = break_flag.exchange(false);
    signals.resized = resize_flag.exchange(false);
    signals.stop_request = stop_flag.exchange(false);
    signals.continued = continue_flag.exchange(false);
    return signals;
}

void remove_terminal_signal_handlers() {
    if (!installed) return;
    for (std::size_t i = 0; i < std::size(HANDLED_SIGNALS); ++i)
        sigaction(HANDLED_SIGNALS[i], &previous_actions[i], nullptr);
    installed = false;
}

void stop_process() {
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    // Continued: the stop's own SIGCONT is no news to the caller.
    handle(SIGTSTP, on_stop);
    continue_flag.store(false);
}

}  // namespace acbus
