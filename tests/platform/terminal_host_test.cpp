#include "platform/terminal_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file_channel.h"
#include "console/screen_output.h"
#include "platform/fd_io.h"
#include "platform/signal_handlers.h"
#include "platform/terminal_mode.h"

namespace acbus {
namespace {

constexpr auto GENEROUS = std::chrono::seconds(10);

// A pseudo-terminal: the program's side is `terminal`, the side of the
// terminal emulator is `emulator`.
struct PseudoTerminal {
    int emulator = -1;
    int terminal = -1;
    termios original{};

    PseudoTerminal() {
        emulator = posix_openpt(O_RDWR | O_NOCTTY);
        if (emulator < 0 || grantpt(emulator) != 0 || unlockpt(emulator) != 0) return;
        terminal = open(ptsname(emulator), O_RDWR | O_NOCTTY);
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        ioctl(emulator, TIOCSWINSZ, &size);
        tcgetattr(terminal, &original);
    }
    ~PseudoTerminal() {
        restore_terminal();
        close(terminal);
        close(emulator);
    }

    void type(const std::string& bytes) {
        ASSERT_EQ(write(emulator, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // What the program sent, read until `enough` is among it or nothing more
    // comes for a while.
    std::string shown(const std::string& enough = "") {
        std::string bytes;
        const auto deadline = std::chrono::steady_clock::now() + GENEROUS;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!enough.empty() && bytes.find(enough) != std::string::npos) break;
            pollfd ready{emulator, POLLIN, 0};
            if (poll(&ready, 1, enough.empty() ? 200 : 1000) <= 0) {
                if (enough.empty()) break;
                continue;
            }
            char buffer[4096];
            const ssize_t got = read(emulator, buffer, sizeof buffer);
            if (got <= 0) break;
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        return bytes;
    }

    termios settings() const {
        termios now{};
        tcgetattr(terminal, &now);
        return now;
    }

    Host host(int width = 80) {
        TerminalSetup setup;
        setup.input_fd = terminal;
        setup.output_fd = terminal;
        setup.size = TerminalSize{25, 80};
        setup.width = width;
        std::optional<Host> made = make_terminal_host(setup);
        EXPECT_TRUE(made.has_value());
        return made ? *made : Host{};
    }
};

bool same_settings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

KeyPress key_of(const KeyEvent& event) {
    EXPECT_EQ(event.kind, KeyEvent::Kind::key);
    return event.key;
}

TEST(RawSettings, NoEchoNoLinesNoSignalKeysNoFlowControlNoCrTranslation) {
    termios cooked{};
    cooked.c_iflag = ICRNL | IXON | IXOFF | INLCR | IGNCR | BRKINT | ISTRIP | IUTF8;
    cooked.c_oflag = OPOST | ONLCR;
    cooked.c_lflag = ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN;
    cooked.c_cc[VMIN] = 0;
    cooked.c_cc[VTIME] = 5;
    const termios raw = raw_settings_of(cooked);
    EXPECT_EQ(raw.c_iflag, tcflag_t{IUTF8});
    EXPECT_EQ(raw.c_oflag, cooked.c_oflag);
    EXPECT_EQ(raw.c_lflag, tcflag_t{ECHOE | ECHOK});
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_EQ(raw.c_cc[VTIME], 0);
}

void (*handler_of(int signal_number))(int) {
    struct sigaction action {};
    sigaction(signal_number, nullptr, &action);
    return action.sa_handler;
}

TEST(TerminalHost, StartsBlankInRawModeAndFinishesAsItFoundTheTerminal) {
    PseudoTerminal pty;
    ASSERT_GE(pty.terminal, 0);
    signal(SIGINT, SIG_DFL);
    Host host = pty.host();
    EXPECT_NE(handler_of(SIGINT), SIG_DFL);
    EXPECT_EQ(host.display.width, 80);
    EXPECT_EQ(pty.shown(), "\x1b[0m\x1b[?25l\x1b[H\x1b[2J");
    const termios raw = pty.settings();
    EXPECT_TRUE(same_settings(raw, raw_settings_of(pty.original)));
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG), 0u);

    ScreenState screen;
    screen.at(1, 1).character = 'A';
    screen.cursor_row = 2;
    screen.cursor_visible = true;  // as console_finish leaves it
    host.display.finishing(screen);
    EXPECT_EQ(pty.shown(), "A\x1b[2;1H\x1b[0 q\x1b[?25h");
    EXPECT_TRUE(same_settings(pty.settings(), pty.original));
    EXPECT_EQ(handler_of(SIGINT), SIG_DFL);
}

TEST(TerminalHost, KeysOfTheTerminal) {
    PseudoTerminal pty;
    ASSERT_GE(pty.terminal, 0);
    Host host = pty.host();
    pty.type("1\x1b[D\r\n\x03\x1a\x13\x11\x1c\x1b[1;5D");
    const KeyPress expected[] = {
        {'1', 0}, KEY_LEFT, KEY_ENTER, {10, 0}, {3, 0},
        {26, 0},  {19, 0},  {17, 0},   {28, 0}, KEY_CTRL_LEFT,
    };
    for (KeyPress key : expected) EXPECT_EQ(key_of(host.keyboard.next(KeyWait::block)), key);
    EXPECT_EQ(host.keyboard.next(KeyWait::poll).kind, KeyEvent::Kind::none);
}

TEST(TerminalHost, LoneEscapeAfterAShortWaitKeepsTheNextKey) {
    PseudoTerminal pty;
    ASSERT_GE(pty.terminal, 0);
    Host host = pty.host();
    // The wait is 40 ms. The shortest of three tries is far from any delay
    // of a loaded machine, and still far below a wait ten times as long.
    auto shortest = std::chrono::steady_clock::duration::max();
    for (int attempt = 0; attempt < 3; ++attempt) {
        pty.type("\x1b");
        const auto before = std::chrono::steady_clock::now();
        EXPECT_EQ(key_of(host.keyboard.next(KeyWait::block)), KEY_ESC);
        shortest = std::min(shortest, std::chrono::steady_clock::now() - before);
    }
    EXPECT_GE(shortest, std::chrono::milliseconds(40));
    EXPECT_LT(shortest, std::chrono::milliseconds(200));
    pty.type("\x1bx");
    EXPECT_EQ(key_of(host.keyboard.next(KeyWait::block)), KEY_ESC);
    EXPECT_EQ(key_of(host.keyboard.next(KeyWait::block)), (KeyPress{'x', 0}));
}

TEST(TerminalHost, SigintIsABreakTakenBeforeTheKeysTypedAhead) {
    PseudoTerminal pty;
    ASSERT_GE(pty.terminal, 0);
    Host host = pty.host();
    pty.type("5");
    // The byte is there before the break comes.
    pollfd ready{pty.terminal, POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 10000), 1);
    raise(SIGINT);
    EXPECT_EQ(host.keyboard.next(KeyWait::poll).kind, KeyEvent::Kind::break_request);
    EXPECT_EQ(key_of(host.keyboard.next(KeyWait::poll)), (KeyPress{'5', 0}));
    raise(SIGINT);
    EXPECT_EQ(host.keyboard.next(KeyWait::block).kind, KeyEvent::Kind::break_request);
}

TEST(TerminalHost, ResizeDrawsTheScreenAgainWithinTheNewSize) {
    PseudoTerminal pty;
    ASSERT_GE(pty.terminal, 0);
    Host host = pty.host();
    pty.shown();
    ScreenState screen;
    screen.at(1, 1).character = 'a';
    screen.at(1, 50).character = 'b';
    host.display.showing(screen);
    EXPECT_EQ(pty.shown(), "a\x1b[1;50Hb\x1b[1;1H");

    winsize size{};
    size.ws_row = 30;
    size.ws_col = 45;
    ioctl(pty.emulator, TIOCSWINSZ, &size);
    raise(SIGWINCH);
    EXPECT_EQ(host.keyboard.next(KeyWait::poll).kind, KeyEvent::Kind::none);
    EXPECT_EQ(pty.shown(), "\x1b[0m\x1b[?25l\x1b[H\x1b[2Ja\x1b[1;1H");
}

TEST(TerminalHost, ScreenIsShownBeforeItIsCleared) {
    PseudoTerminal pty;
    ASSERT_GE(pty.terminal, 0);
    Host host = pty.host();
    pty.shown();
    ScreenState screen;
    screen.at(2, 3).character = 'p';
    host.display.clearing(screen);
    EXPECT_EQ(pty.shown(), "\x1b[2;3Hp\x1b[1;1H");
}

TEST(TerminalHost, AlarmAndBellGoOutWithTheNextUpdate) {
    PseudoTerminal pty;
    ASSERT_GE(pty.terminal, 0);
    Host host = pty.host();
    pty.shown();
    host.display.alarm();
    host.display.bell();
    EXPECT_EQ(pty.shown(), "");
    ScreenState screen;
    screen.cursor_visible = true;
    screen.insert_shape = true;
    host.display.showing(screen);
    EXPECT_EQ(pty.shown(), "\a\a\x1b[1 q\x1b[?25h");
}

// A slow disk does not hold back what the screen shows: at each file service
// that may take time the terminal already shows the screen as the program
// left it.
TEST(TerminalHost, TheScreenIsShownBeforeEveryFileServiceThatMayTakeTime) {
    PseudoTerminal pty;
    ASSERT_GE(pty.terminal, 0);
    Host host = pty.host();
    std::string expected;  // the text last written to the screen
    std::vector<std::string> seen;
    const auto look = [&](const char* service) {
        const std::string shown = pty.shown(expected);
        seen.push_back(std::string(service) +
                       (shown.find(expected) == std::string::npos ? " without " : " after ") +
                       expected);
    };
    host.files.create = [&](const std::string&, int& handle) {
        look("create");
        handle = 1;
        return FileStatus::ok;
    };
    host.files.write_record = [&](int, std::uint32_t, const std::uint8_t*) {
        look("write");
        return FileStatus::ok;
    };
    host.files.commit = [](int) { return FileStatus::ok; };
    host.files.discard = [](int) {};
    Console console = console_start(std::move(host));
    pty.shown();
    const auto show = [&](const char* text) {
        write_text(console, text);
        expected = text;
    };
    show("second page");
    open_output(console, 1, "ACBUSREP");
    FileChannel& channel = file_channel(console, 1);
    show(" records");
    for (int i = 0; i <= FILE_RECORD_SIZE; ++i) file_write_char(console, channel, 'r');
    show(" closing");
    close_all_files(console);
    EXPECT_EQ(seen, (std::vector<std::string>{"create after second page", "write after  records",
                                              "write after  closing"}));
    console_finish(console);
}

// The death tests fork without running the test again, so the child's host
// works on the parent's pseudo-terminal.
class TerminalRestoreAtAbnormalEnds : public ::testing::Test {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
};

TEST_F(TerminalRestoreAtAbnormalEnds, Terminate) {
    PseudoTerminal pty;
    ASSERT_GE(pty.terminal, 0);
    EXPECT_DEATH(
        {
            Host host = pty.host();
            std::terminate();
        },
        "");
    EXPECT_TRUE(same_settings(pty.settings(), pty.original));
    EXPECT_NE(pty.shown().find(std::string(CURSOR_RESTORE)), std::string::npos);
}

// Waits up to `limit` for the child to end; a child still running then is
// killed, and nullopt returned.
std::optional<int> wait_status_within(pid_t child, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(child, &status, WNOHANG) == child) return status;
        usleep(5000);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return std::nullopt;
}

// A child with the termination handlers and a terminal host on `pty`; it
// says 'r' on `ready` and waits for the parent to close `go`.
pid_t start_waiting_child(PseudoTerminal& pty, int (&ready)[2], int (&go)[2]) {
    if (pipe(ready) != 0 || pipe(go) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        close(go[1]);
        const rlimit no_core{0, 0};  // SIGQUIT and others would leave a core file
        setrlimit(RLIMIT_CORE, &no_core);
        install_termination_handlers();
        Host host = pty.host();
        [[maybe_unused]] const ssize_t said = write(ready[1], "r", 1);
        char byte;
        [[maybe_unused]] const ssize_t got = read(go[0], &byte, 1);
        _exit(0);
    }
    close(ready[1]);
    close(go[0]);
    return child;
}

TEST(TerminalRestoreFromASignal, EverySignalThatEndsTheProcessGivesTheTerminalBack) {
    for (const int signal_number : {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                                    SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE}) {
        SCOPED_TRACE(strsignal(signal_number));
        PseudoTerminal pty;
        ASSERT_GE(pty.terminal, 0);
        int ready[2];
        int go[2];
        const pid_t child = start_waiting_child(pty, ready, go);
        ASSERT_GT(child, 0);
        char byte;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        pty.shown("\x1b[2J");
        kill(child, signal_number);
        const std::optional<int> status = wait_status_within(child, GENEROUS);
        close(ready[0]);
        close(go[1]);
        ASSERT_TRUE(status.has_value()) << "still running";
        ASSERT_TRUE(WIFSIGNALED(*status)) << *status;
        EXPECT_EQ(WTERMSIG(*status), signal_number);
        EXPECT_TRUE(same_settings(pty.settings(), pty.original));
        EXPECT_NE(pty.shown(std::string(CURSOR_RESTORE)).find(std::string(CURSOR_RESTORE)),
                  std::string::npos);
    }
}

// A terminal that nobody reads: its output is full, and the program is held
// in a write to it. A signal still ends the run at once, with the terminal's
// settings given back; only the cursor's bytes, which cannot go out, are lost.
TEST(TerminalRestoreFromASignal, NeverWaitsForATerminalThatNobodyReads) {
    PseudoTerminal pty;
    ASSERT_GE(pty.terminal, 0);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        install_termination_handlers();
        Host host = pty.host();
        // The output filled through an opening of its own that does not block.
        const int filler = open(ptsname(pty.emulator), O_WRONLY | O_NOCTTY | O_NONBLOCK);
        const std::string block(4096, 'x');
        while (write(filler, block.data(), block.size()) > 0) {
        }
        while (write(filler, "x", 1) > 0) {
        }
        [[maybe_unused]] const ssize_t said = write(ready[1], "r", 1);
        write_fully(pty.terminal, block);  // held: nobody reads
        _exit(0);
    }
    close(ready[1]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(child, SIGTERM);
    const std::optional<int> status = wait_status_within(child, GENEROUS);
    ASSERT_TRUE(status.has_value()) << "the restore waited for the terminal";
    ASSERT_TRUE(WIFSIGNALED(*status)) << *status;
    EXPECT_EQ(WTERMSIG(*status), SIGTERM);
    EXPECT_TRUE(same_settings(pty.settings(), pty.original));
}

// Whether the process `pid` sleeps in a system call ("S" in its stat line).
bool is_asleep(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t name_end = line.rfind(')');
    return name_end != std::string::npos && line.compare(name_end, 3, ") S") == 0;
}

// The run's own restore at its end, held in its write to a terminal that
// nobody reads: a signal then still gives the settings back.
TEST(TerminalRestoreFromASignal, ComesEvenWhileTheRunsOwnRestoreIsHeld) {
    PseudoTerminal pty;
    ASSERT_GE(pty.terminal, 0);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        install_termination_handlers();
        Host host = pty.host();
        // Filled until a while later not a byte more goes in: the few bytes
        // of the cursor would still find room in an output only just full.
        const int filler = open(ptsname(pty.emulator), O_WRONLY | O_NOCTTY | O_NONBLOCK);
        for (bool took = true; took; usleep(20000)) {
            took = false;
            while (write(filler, "x", 1) > 0) took = true;
        }
        [[maybe_unused]] const ssize_t said = write(ready[1], "r", 1);
        restore_terminal();  // held: nobody reads
        _exit(0);
    }
    close(ready[1]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    const auto deadline = std::chrono::steady_clock::now() + GENEROUS;
    // After its word the child sleeps only in the restore's write.
    while (!is_asleep(child) && std::chrono::steady_clock::now() < deadline) usleep(1000);
    kill(child, SIGTERM);
    const std::optional<int> status = wait_status_within(child, GENEROUS);
    ASSERT_TRUE(status.has_value()) << "the signal's restore waited for the terminal";
    ASSERT_TRUE(WIFSIGNALED(*status)) << *status;
    EXPECT_EQ(WTERMSIG(*status), SIGTERM);
    EXPECT_TRUE(same_settings(pty.settings(), pty.original));
}

TEST_F(TerminalRestoreAtAbnormalEnds, Sigterm) {
    PseudoTerminal pty;
    ASSERT_GE(pty.terminal, 0);
    EXPECT_EXIT(
        {
            install_termination_handlers();
            Host host = pty.host();
            raise(SIGTERM);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_TRUE(same_settings(pty.settings(), pty.original));
    EXPECT_NE(pty.shown().find(std::string(CURSOR_RESTORE)), std::string::npos);
}

}  // namespace
}  // namespace acbus
