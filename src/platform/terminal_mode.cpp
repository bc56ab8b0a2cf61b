#include "platform/terminal_mode.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>

#include "platform/fd_io.h"
#include "platform/signal_handlers.h"
#include "platform/terminal_output.h"

namespace acbus {
namespace {

// The one terminal of the process, as the restore routine must find it from a
// signal handler: no allocation, no locks.
struct SavedTerminal {
    int input_fd = -1;
    int output_fd = -1;
    termios settings{};  // as the program found them
    std::atomic<bool> raw{false};
};

SavedTerminal saved;
std::terminate_handler previous_terminate = nullptr;

static_assert(std::atomic<bool>::is_always_lock_free);

[[noreturn]] void restore_then_terminate() {
    restore_terminal();
    if (previous_terminate) previous_terminate();
    std::abort();
}

}  // namespace

termios raw_settings_of(const termios& settings) {
    termios raw = settings;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

bool enter_raw_mode(int input_fd, int output_fd) {
    termios settings{};
    if (tcgetattr(input_fd, &settings) != 0) return false;
    saved.input_fd = input_fd;
    saved.output_fd = output_fd;
    saved.settings = settings;
    const termios raw = raw_settings_of(settings);
    if (tcsetattr(input_fd, TCSADRAIN, &raw) != 0) return false;
    saved.raw.store(true);
    return true;
}

void reenter_raw_mode() {
    if (saved.input_fd < 0) return;
    const termios raw = raw_settings_of(saved.settings);
    if (tcsetattr(saved.input_fd, TCSADRAIN, &raw) == 0) saved.raw.store(true);
}

void restore_terminal() {
    if (!saved.raw.load()) return;
    const int saved_errno = errno;
    // The terminal counts as raw until the settings are back: a signal that
    // comes while this waits for a terminal nobody reads still restores them.
    write_fully(saved.output_fd, CURSOR_RESTORE);
    tcsetattr(saved.input_fd, TCSADRAIN, &saved.settings);
    saved.raw.store(false);
    errno = saved_errno;
}

namespace {

// How long the restore from a signal waits at most for a terminal that takes
// no output (nobody reads it).
constexpr int SIGNAL_RESTORE_WAIT_MS = 250;

// As restore_terminal, for a signal that ends the process: it never blocks.
// The cursor is shown only when the terminal takes the bytes within
// SIGNAL_RESTORE_WAIT_MS; the settings are restored in any case, at once.
// Async-signal-safe.
void restore_terminal_without_waiting() {
    if (!saved.raw.exchange(false)) return;
    const int saved_errno = errno;
    // Only write(2), poll(2) and the clock: safe in a signal handler. The
    // settings take effect at once, not after the output has drained.
    write_within(saved.output_fd, CURSOR_RESTORE, SIGNAL_RESTORE_WAIT_MS);
    tcsetattr(saved.input_fd, TCSANOW, &saved.settings);
    errno = saved_errno;
}

}  // namespace

void restore_terminal_at_abnormal_ends() {
    // A second call would take the restore for the handler it replaces.
    static bool installed = false;
    if (installed) return;
    installed = true;
    previous_terminate = std::set_terminate(restore_then_terminate);
    add_termination_cleanup(restore_terminal_without_waiting);
}

}  // namespace acbus
