#include "platform/fd_io.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <memory>

namespace acbus {

namespace {

// What one read took from the descriptor and the keys have not used yet.
struct InputBuffer {
    unsigned char bytes[4096];
    std::size_t next = 0;
    std::size_t end = 0;
};

}  // namespace

ByteSource fd_byte_source(int fd, int wake_fd) {
    auto buffer = std::make_shared<InputBuffer>();
    return [fd, wake_fd, buffer](int timeout_ms) -> ByteRead {
        InputBuffer& input = *buffer;
        for (;;) {
            if (input.next < input.end)
                return ByteRead{ByteRead::Kind::byte, input.bytes[input.next++]};
            pollfd ready[2] = {{fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
            const bool wakeable = wake_fd >= 0 && timeout_ms == WAIT_FOREVER;
            // An interrupted wait starts again with its full timeout: a signal
            // can only lengthen the wait for the rest of a sequence.
            int count = poll(ready, wakeable ? 2 : 1, timeout_ms);
            if (count < 0) {
                if (errno == EINTR) continue;
                return ByteRead{};
            }
            // The waker goes first: a break comes before the keys typed ahead.
            if (count == 0 || (wakeable && ready[1].revents != 0))
                return ByteRead{ByteRead::Kind::timeout, 0};
            // The descriptor is ready, so this takes what is there without waiting.
            ssize_t got = read(fd, input.bytes, sizeof input.bytes);
            if (got > 0) {
                input.next = 0;
                input.end = static_cast<std::size_t>(got);
                continue;
            }
            if (got == 0) return ByteRead{};
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return ByteRead{};
        }
    };
}

bool write_within(int fd, std::string_view bytes, int wait_ms) {
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (!bytes.empty()) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long waited_ms =
            (now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1000000L;
        if (waited_ms >= wait_ms) return false;
        pollfd ready{fd, POLLOUT, 0};
        const int polled = poll(&ready, 1, static_cast<int>(wait_ms - waited_ms));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0 || (ready.revents & POLLOUT) == 0) return false;
        const ssize_t written = write(fd, bytes.data(), 1);
        if (written < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (written != 1) return false;
        bytes.remove_prefix(1);
    }
    return true;
}

bool write_fully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // A non-blocking output that is full: wait until it drains.
                pollfd ready{fd, POLLOUT, 0};
                if (poll(&ready, 1, WAIT_FOREVER) < 0 && errno != EINTR) return false;
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace acbus
