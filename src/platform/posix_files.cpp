#include "platform/posix_files.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

namespace acbus {
namespace {

FileStatus create_file(const std::string& name, int& handle) {
    for (;;) {
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            handle = fd;
            return FileStatus::ok;
        }
        if (errno == EINTR) continue;
        return file_status_of_errno(errno, false);
    }
}

FileStatus write_record(int handle, std::uint32_t record, const std::uint8_t* bytes) {
    std::size_t done = 0;
    off_t start = static_cast<off_t>(record) * FILE_RECORD_SIZE;
    while (done < FILE_RECORD_SIZE) {
        ssize_t written =
            pwrite(handle, bytes + done, FILE_RECORD_SIZE - done, start + static_cast<off_t>(done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write that takes nothing and reports nothing: the file can grow no more.
            const FileStatus status =
                written < 0 ? file_status_of_errno(errno, true) : FileStatus::no_room;
            // A refused record is lost whole, not left half written.
            if (done > 0) {
                [[maybe_unused]] const int truncated = ftruncate(handle, start);
            }
            return status;
        }
        done += static_cast<std::size_t>(written);
    }
    return FileStatus::ok;
}

}  // namespace

FileStatus file_status_of_errno(int error, bool writing) {
    switch (error) {
        case EROFS:
            return FileStatus::write_protected;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            return FileStatus::not_ready;
        case EIO:
            return FileStatus::media_error;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return writing ? FileStatus::no_room : FileStatus::refused;
        default:
            return FileStatus::refused;
    }
}

HostFiles posix_file_services() {
    HostFiles files;
    files.remove = [](const std::string& name) { unlink(name.c_str()); };
    files.create = create_file;
    files.write_record = write_record;
    // Closing is not retried on EINTR: the descriptor is gone either way.
    files.close = [](int handle) { close(handle); };
    return files;
}

}  // namespace acbus
