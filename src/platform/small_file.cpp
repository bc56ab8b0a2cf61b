#include "platform/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace acbus {
namespace {

SmallFileText refused(std::string reason) {
    return {SmallFileText::Outcome::refused, {}, std::move(reason)};
}

SmallFileText refused_by_system() {
    return refused(std::strerror(errno));
}

// Why a file of this mode is not read, or nothing for a regular file.
const char* not_regular(mode_t mode) {
    if (S_ISREG(mode)) return nullptr;
    if (S_ISDIR(mode)) return "is a directory, not a regular file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISCHR(mode)) return "is a character device, not a regular file";
    if (S_ISBLK(mode)) return "is a block device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return "is not a regular file";
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    int fd() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

SmallFileText read_small_file(const std::string& path, std::size_t most_bytes) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return refused_by_system();
    if (const char* reason = not_regular(status.st_mode)) return refused(reason);
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd() < 0) return refused_by_system();
    if (fstat(file.fd(), &status) != 0) return refused_by_system();
    if (const char* reason = not_regular(status.st_mode)) return refused(reason);
    const SmallFileText too_large{SmallFileText::Outcome::too_large, {}, {}};
    if (status.st_size > 0 && static_cast<std::size_t>(status.st_size) > most_bytes)
        return too_large;
    // The size is only what the file held a moment ago: it may grow, and a
    // file of the system's own tells none, so the reading keeps its bound.
    std::string text(most_bytes + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = read(file.fd(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refused_by_system();
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > most_bytes) return too_large;
    text.resize(got);
    return {SmallFileText::Outcome::read, std::move(text), {}};
}

}  // namespace acbus
