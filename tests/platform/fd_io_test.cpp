// Reading keys' bytes from a descriptor: what a poll finds, the order of the
// bytes across reads, and the end; a bounded write to an output nobody reads.

#include "platform/fd_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace acbus {
namespace {

struct InputPipe {
    int ends[2] = {-1, -1};
    InputPipe() { EXPECT_EQ(pipe(ends), 0); }
    ~InputPipe() {
        for (int fd : ends) {
            if (fd >= 0) close(fd);
        }
    }
    void send(const std::string& bytes) {
        ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void close_writer() {
        close(ends[1]);
        ends[1] = -1;
    }
};

std::string as_text(ByteRead read) {
    switch (read.kind) {
        case ByteRead::Kind::byte:
            return std::string(1, static_cast<char>(read.byte));
        case ByteRead::Kind::timeout:
            return "<timeout>";
        case ByteRead::Kind::end:
            return "<end>";
    }
    return "?";
}

TEST(FdByteSource, APollTakesOnlyBytesThatAreThere) {
    InputPipe input;
    ByteSource source = fd_byte_source(input.ends[0]);
    EXPECT_EQ(as_text(source(0)), "<timeout>");
    input.send("ab");
    // Both bytes came with one read; the second is handed out without a poll
    // of the descriptor, which has nothing left.
    EXPECT_EQ(as_text(source(0)), "a");
    EXPECT_EQ(as_text(source(0)), "b");
    EXPECT_EQ(as_text(source(0)), "<timeout>");
    EXPECT_EQ(as_text(source(20)), "<timeout>");
    input.send("c");
    EXPECT_EQ(as_text(source(WAIT_FOREVER)), "c");
    input.close_writer();
    EXPECT_EQ(as_text(source(0)), "<end>");
    EXPECT_EQ(as_text(source(WAIT_FOREVER)), "<end>");
}

TEST(FdByteSource, ManyBlocksArriveWholeAndInOrder) {
    // More than several reads' worth, written in uneven pieces by another process.
    std::string bytes;
    for (int i = 0; i < 100003; ++i) bytes += static_cast<char>('a' + (i * 7 + i / 251) % 26);
    InputPipe input;
    const pid_t writer = fork();
    if (writer == 0) {
        close(input.ends[0]);
        std::size_t at = 0;
        for (std::size_t piece = 1; at < bytes.size(); piece = piece * 3 % 9973 + 1) {
            const std::size_t size = std::min(piece, bytes.size() - at);
            if (write(input.ends[1], bytes.data() + at, size) != static_cast<ssize_t>(size)) {
                _exit(1);
            }
            at += size;
        }
        _exit(0);
    }
    input.close_writer();
    ByteSource source = fd_byte_source(input.ends[0]);
    std::string received;
    for (ByteRead read = source(WAIT_FOREVER); read.kind == ByteRead::Kind::byte;
         read = source(WAIT_FOREVER)) {
        received += static_cast<char>(read.byte);
    }
    int status = 0;
    waitpid(writer, &status, 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(received.size(), bytes.size());
    EXPECT_TRUE(received == bytes);
}

TEST(FdByteSource, AFileIsReadToItsEnd) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::string bytes(10000, 'x');
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fflush(file);
    std::rewind(file);
    ByteSource source = fd_byte_source(fileno(file));
    std::size_t count = 0;
    ByteRead read;
    while ((read = source(0)).kind == ByteRead::Kind::byte) ++count;
    EXPECT_EQ(count, bytes.size());
    EXPECT_EQ(as_text(read), "<end>");
    std::fclose(file);
}

// A signal's byte on the waker ends a wait for a key, even with keys typed
// ahead, so that a break comes first; a wait inside a sequence is not cut.
TEST(FdByteSource, TheWakerEndsOnlyTheWaitForAKey) {
    InputPipe input, waker;
    ByteSource source = fd_byte_source(input.ends[0], waker.ends[0]);
    input.send("7");
    waker.send("s");
    EXPECT_EQ(as_text(source(WAIT_FOREVER)), "<timeout>");
    EXPECT_EQ(as_text(source(40)), "7");
    EXPECT_EQ(as_text(source(0)), "<timeout>");
    input.send("8");
    EXPECT_EQ(as_text(source(0)), "8");
}

// Signals that keep arriving cut every wait of the write short; the bound is
// still the whole write's. Runs in a child, whose signals and timers are its
// own; a write that never ends is ended by the child's alarm.
TEST(WriteWithin, AFullOutputUnderArrivingSignalsStillEndsAtTheBound) {
    InputPipe output;
    const pid_t child = fork();
    if (child == 0) {
        const int fd = output.ends[1];
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        const std::string block(4096, 'x');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        if (write(fd, "x", 1) != -1) _exit(10);  // full to the last byte
        struct sigaction interrupting {};
        interrupting.sa_handler = [](int) {};  // no SA_RESTART: each one ends a poll
        if (sigaction(SIGUSR1, &interrupting, nullptr) != 0) _exit(11);
        sigevent event{};
        event.sigev_notify = SIGEV_SIGNAL;
        event.sigev_signo = SIGUSR1;
        timer_t timer{};
        if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) _exit(12);
        const itimerspec every_2_ms{{0, 2000000}, {0, 2000000}};
        if (timer_settime(timer, 0, &every_2_ms, nullptr) != 0) _exit(13);
        alarm(20);
        _exit(write_within(fd, "bytes", 100) ? 14 : 0);
    }
    output.close_writer();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "the write did not end: " << strsignal(WTERMSIG(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace acbus
