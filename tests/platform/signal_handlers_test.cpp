#include "platform/signal_handlers.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace acbus {
namespace {

// The write end of the pipe on which a child reports what it did.
int trace_pipe = -1;

void note(char what) {
    [[maybe_unused]] const ssize_t written = write(trace_pipe, &what, 1);
}
void first_cleanup() {
    note('1');
}
void second_cleanup() {
    note('2');
}

struct ChildEnd {
    std::string trace;  // 'r' once the handlers are in, a digit per cleanup, 'e' at a plain exit
    int wait_status = 0;
};

// A child with two cleanups and the handlers installed is sent `signal_number`
// while it waits in the operating system; `ignored` leaves the signal ignored
// before the handlers are installed, as a parent may.
ChildEnd send_to_waiting_child(int signal_number, bool ignored) {
    int trace[2];
    int go[2];
    if (pipe(trace) != 0 || pipe(go) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(trace[0]);
        close(go[1]);
        trace_pipe = trace[1];
        const rlimit no_core{0, 0};  // SIGQUIT would leave a core file
        setrlimit(RLIMIT_CORE, &no_core);
        if (ignored) signal(signal_number, SIG_IGN);
        add_termination_cleanup(first_cleanup);
        add_termination_cleanup(second_cleanup);
        install_termination_handlers();
        note('r');
        char byte;
        [[maybe_unused]] const ssize_t got = read(go[0], &byte, 1);  // until the parent closes
        note('e');
        _exit(0);
    }
    close(trace[1]);
    close(go[0]);
    ChildEnd end;
    char byte;
    if (read(trace[0], &byte, 1) == 1) end.trace += byte;
    kill(child, signal_number);
    close(go[1]);
    while (read(trace[0], &byte, 1) == 1) end.trace += byte;
    close(trace[0]);
    waitpid(child, &end.wait_status, 0);
    return end;
}

TEST(TerminationSignals, CleanupsRunInReverseThenTheSignalEndsTheProcess) {
    for (int signal_number : {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGUSR1, SIGUSR2, SIGALRM,
                              SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE}) {
        SCOPED_TRACE(strsignal(signal_number));
        const ChildEnd end = send_to_waiting_child(signal_number, false);
        EXPECT_EQ(end.trace, "r21");
        ASSERT_TRUE(WIFSIGNALED(end.wait_status)) << end.wait_status;
        EXPECT_EQ(WTERMSIG(end.wait_status), signal_number);
    }
}

TEST(TerminationSignals, ASignalTheParentIgnoredStaysIgnored) {
    const ChildEnd end = send_to_waiting_child(SIGHUP, true);
    EXPECT_EQ(end.trace, "re");
    ASSERT_TRUE(WIFEXITED(end.wait_status)) << end.wait_status;
    EXPECT_EQ(WEXITSTATUS(end.wait_status), 0);
}

// The SIGXFSZ of a write beyond the file-size limit comes from the process
// itself: the write fails, and the run goes on to report it.
TEST(TerminationSignals, AFileSizeSignalThatTheProcessSentItselfIsPassedOver) {
    int trace[2];
    ASSERT_EQ(pipe(trace), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(trace[0]);
        trace_pipe = trace[1];
        add_termination_cleanup(first_cleanup);
        install_termination_handlers();
        raise(SIGXFSZ);
        note('e');
        _exit(0);
    }
    close(trace[1]);
    std::string seen;
    char byte;
    while (read(trace[0], &byte, 1) == 1) seen += byte;
    close(trace[0]);
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    EXPECT_EQ(seen, "e");
    ASSERT_TRUE(WIFEXITED(wait_status)) << wait_status;
    EXPECT_EQ(WEXITSTATUS(wait_status), 0);
}

TEST(TerminationSignals, AHeldSignalArrivesWhenTheHoldEnds) {
    int trace[2];
    ASSERT_EQ(pipe(trace), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(trace[0]);
        trace_pipe = trace[1];
        add_termination_cleanup(first_cleanup);
        install_termination_handlers();
        {
            const TerminationSignalsHeld held;
            raise(SIGTERM);
            note('h');  // still running: the signal waits
        }
        note('e');
        _exit(0);
    }
    close(trace[1]);
    std::string seen;
    char byte;
    while (read(trace[0], &byte, 1) == 1) seen += byte;
    close(trace[0]);
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    EXPECT_EQ(seen, "h1");
    ASSERT_TRUE(WIFSIGNALED(wait_status)) << wait_status;
    EXPECT_EQ(WTERMSIG(wait_status), SIGTERM);
}

}  // namespace
}  // namespace acbus
