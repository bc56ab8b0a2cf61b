#include "platform/fd_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace acbus {

ByteSource fd_byte_source(int fd) {
    return [fd](int timeout_ms) -> ByteRead {
        for (;;) {
            pollfd ready{fd, POLLIN, 0};
            // An interrupted wait starts again with its full timeout: a signal
            // can only lengthen the wait for the rest of a sequence.
            int count = poll(&ready, 1, timeout_ms);
            if (count < 0) {
                if (errno == EINTR) continue;
                return ByteRead{};
            }
            if (count == 0) return ByteRead{ByteRead::Kind::timeout, 0};
            unsigned char byte = 0;
            ssize_t got = read(fd, &byte, 1);
            if (got == 1) return ByteRead{ByteRead::Kind::byte, byte};
            if (got == 0) return ByteRead{};
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return ByteRead{};
        }
    };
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
