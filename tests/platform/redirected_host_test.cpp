/*
 * Runs the redirected host over real pipes: one feeds bytes in as keyboard input, the other
 * collects what the display writes. Key tests compare decoded events in order, while display tests
 * compare the transcript left in the pipe. Everything happens in one thread, so the input is
 * queued before the keyboard is asked, and the output is read back after the display calls.
 */
#include "platform/redirected_host.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "platform/posix_files.h"
#include "platform/process_host.h"

namespace acbus {
namespace {

// An end holds -1 when it is closed or was never opened, so closing it twice is harmless and the
// destructor can follow an earlier close.
struct Pipe {
    int read_end = -1;
    int write_end = -1;
    Pipe() {
        int ends[2];
        if (pipe(ends) == 0) read_end = ends[0], write_end = ends[1];
    }
    ~Pipe() { close_read(), close_write(); }
    void close_read() {
        if (read_end >= 0) close(read_end);
        read_end = -1;
    }
    void close_write() {
        if (write_end >= 0) close(write_end);
        write_end = -1;
    }
    void send(const std::string& bytes) {
        ASSERT_EQ(write(write_end, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // The write end must go first: read reports the end only when no writer is left, and would
    // otherwise block here for ever.
    std::string drain() {
        close_write();
        std::string text;
        char buffer[256];
        ssize_t got;
        while ((got = read(read_end, buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }
};

void put_text(ScreenState& screen, int line, const std::string& bytes) {
    int column = 1;
    for (char c : bytes) screen.at(line, column++).character = static_cast<std::uint8_t>(c);
}

KeyEvent key_event(KeyPress key) {
    return KeyEvent{KeyEvent::Kind::key, key};
}

bool same_event(const KeyEvent& a, const KeyEvent& b) {
    return a.kind == b.kind && a.key == b.key;
}

TEST(RedirectedHost, KeysFromTheInputThenBreaksAtItsEnd) {
    Pipe keys, screen;
    Host host = make_redirected_host(keys.read_end, screen.write_end);
    // Nine bytes make four keys: the escape sequence is the left arrow (0, 75), CR LF together
    // give one 13, and the two UTF-8 bytes of é become 130.
    keys.send("1\x1b[D\r\n\xc3\xa9");
    keys.close_write();

    const KeyEvent expected[] = {key_event({'1', 0}), key_event({0, 75}), key_event({13, 0}),
                                 key_event({130, 0})};
    for (const KeyEvent& event : expected) {
        EXPECT_TRUE(same_event(host.keyboard.next(KeyWait::block), event));
    }
    const KeyEvent break_request{KeyEvent::Kind::break_request, {}};
    EXPECT_TRUE(same_event(host.keyboard.next(KeyWait::poll), break_request));
    EXPECT_TRUE(same_event(host.keyboard.next(KeyWait::block), break_request));
    EXPECT_EQ(screen.drain(), "");
}

TEST(RedirectedHost, TranscriptOfScrollsClearsAndFinish) {
    Pipe keys, out;
    Host host = make_redirected_host(keys.read_end, out.write_end);
    EXPECT_EQ(host.display.width, 80);

    ScreenState screen;
    host.display.clearing(screen);  // blank: nothing, not even a form feed
    put_text(screen, 1, "Header");
    put_text(screen, 2, "XTAL FREQ       12");
    host.display.scrolling_off(screen);
    host.display.showing(screen);
    host.display.alarm();
    host.display.bell();
    host.display.clearing(screen);

    ScreenState second;
    put_text(second, 3, "Press any key to continue...");
    host.display.finishing(second);

    EXPECT_EQ(out.drain(),
              "Header\n"
              "Header\n"
              "XTAL FREQ       12\n"
              "\f\n"
              "\n"
              "\n"
              "Press any key to continue...\n");
}

// The write signals ignored for one test, and given back after it: the tests
// that follow in the same process see the dispositions a process starts with.
struct WriteSignalsIgnored {
    struct sigaction pipe_action {};
    struct sigaction file_size_action {};
    WriteSignalsIgnored() {
        // A null new action only queries, so both dispositions must be saved before they are
        // changed.
        sigaction(SIGPIPE, nullptr, &pipe_action);
        sigaction(SIGXFSZ, nullptr, &file_size_action);
        ignore_write_signals();
    }
    ~WriteSignalsIgnored() {
        sigaction(SIGPIPE, &pipe_action, nullptr);
        sigaction(SIGXFSZ, &file_size_action, nullptr);
    }
};

TEST(RedirectedHost, ClosedOutputDoesNotEndTheRun) {
    // Declared before the pipes and so destroyed after them: the signals stay ignored until the
    // pipes are closed.
    const WriteSignalsIgnored ignored;
    Pipe keys, out;
    Host host = make_redirected_host(keys.read_end, out.write_end);
    // With no reader left, a write fails with EPIPE instead of filling the pipe.
    out.close_read();
    ScreenState screen;
    put_text(screen, 1, "nobody reads this");
    host.display.scrolling_off(screen);
    host.display.finishing(screen);

    keys.send("x");
    keys.close_write();
    EXPECT_TRUE(same_event(host.keyboard.next(KeyWait::block), key_event({'x', 0})));
}

}  // namespace
}  // namespace acbus
