#include "platform/posix_files.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/signal_handlers.h"

namespace acbus {
namespace {

// ---- New files awaiting their name ----------------------------------------
// A file is written under a name of its own and takes its real name only when
// it is committed. The paths live in fixed buffers so that the cleanup of a
// terminating signal can remove every new file without allocating; the step
// that makes or ends a new file and the flag that records it happen with the
// terminating signals held, so the cleanup never misses one or removes a file
// that is not this process's.

struct NewFile {
    std::atomic<bool> exists{false};  // the cleanup reads only this and `path`
    char path[PATH_MAX] = {};
    char name[PATH_MAX] = {};  // the file it replaces
    int handle = -1;
};

constexpr int NEW_FILE_SLOTS = 4;
NewFile new_files[NEW_FILE_SLOTS];

void remove_new_files() {
    for (NewFile& file : new_files) {
        if (file.exists.load()) unlink(file.path);
    }
}

NewFile* new_file_of(int handle) {
    for (NewFile& file : new_files) {
        if (file.exists.load() && file.handle == handle) return &file;
    }
    return nullptr;
}

NewFile* free_slot() {
    for (NewFile& file : new_files) {
        if (!file.exists.load()) return &file;
    }
    return nullptr;
}

std::uint64_t mixed(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15u;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9u;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBu;
    return value ^ (value >> 31);
}

// ".NAME.xxxxxxxx" beside NAME: hidden, and unlikely to be anyone else's; the
// exclusive create settles it.
bool write_new_path(const std::string& name, std::uint64_t seed, char (&path)[PATH_MAX]) {
    static constexpr char DIGITS[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::size_t slash = name.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    char suffix[9];
    for (char& digit : suffix) {
        digit = DIGITS[seed % 36];
        seed /= 36;
    }
    suffix[8] = '\0';
    const std::string text = name.substr(0, base) + "." + name.substr(base) + "." + suffix;
    if (text.size() >= sizeof path) return false;
    std::memcpy(path, text.c_str(), text.size() + 1);
    return true;
}

FileStatus open_new_file(const FileSystemCalls& calls, const std::string& name, NewFile& file) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::uint64_t seed =
        mixed(static_cast<std::uint64_t>(getpid()) << 32 ^ static_cast<std::uint64_t>(now.tv_nsec) ^
              static_cast<std::uint64_t>(now.tv_sec) << 20);
    for (std::uint64_t attempt = 0; attempt < 100; ++attempt) {
        if (!write_new_path(name, mixed(seed + attempt), file.path)) return FileStatus::refused;
        const TerminationSignalsHeld held;
        const int fd =
            calls.open(file.path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            file.handle = fd;
            file.exists.store(true);
            return FileStatus::ok;
        }
        if (errno == EEXIST || errno == EINTR) continue;
        return file_status_of_errno(errno, false);
    }
    return FileStatus::refused;
}

// Takes the name of the new file away and frees its slot; the descriptor is
// already closed.
void unlink_new_file(NewFile& file) {
    const TerminationSignalsHeld held;
    unlink(file.path);
    file.exists.store(false);
}

// Removes the new file and frees its slot.
void remove_new_file(const FileSystemCalls& calls, NewFile& file) {
    // Closing is not retried on EINTR: the descriptor is gone either way.
    calls.close(file.handle);
    unlink_new_file(file);
}

// The records reach the disk before the name moves to them, so even a crash
// leaves the old file or the new one; a failure of any step leaves the old one.
FileStatus replace_by_new_file(const FileSystemCalls& calls, NewFile& file) {
    if (calls.fsync(file.handle) != 0) {
        const int error = errno;
        remove_new_file(calls, file);
        return file_status_of_errno(error, true);
    }
    // EINTR: the descriptor is gone, and the data was already on the disk.
    if (calls.close(file.handle) != 0 && errno != EINTR) {
        const int error = errno;
        unlink_new_file(file);
        return file_status_of_errno(error, true);
    }
    const TerminationSignalsHeld held;
    FileStatus status = FileStatus::ok;
    if (calls.rename(file.path, file.name) != 0) {
        status = file_status_of_errno(errno, true);
        unlink(file.path);
    }
    file.exists.store(false);
    return status;
}

// What the delete of the old file would leave in place: a directory, or a
// file its owner may not write (the read-only file of a PC disk).
bool is_kept_by_delete(const std::string& name) {
    struct stat old {};
    if (lstat(name.c_str(), &old) != 0) return false;
    return S_ISDIR(old.st_mode) || (S_ISREG(old.st_mode) && (old.st_mode & S_IWUSR) == 0);
}

// ---- The file services ----------------------------------------------------

FileStatus create_file(const FileSystemCalls& calls, const std::string& name, int& handle) {
    if (name.size() >= PATH_MAX) return FileStatus::refused;
    NewFile* file = free_slot();
    if (file == nullptr) return FileStatus::refused;
    // The new file is made first: on a write-protected disk that is what fails,
    // whatever stands under the name.
    const FileStatus status = open_new_file(calls, name, *file);
    if (status != FileStatus::ok) return status;
    std::memcpy(file->name, name.c_str(), name.size() + 1);
    if (is_kept_by_delete(name)) {
        remove_new_file(calls, *file);
        return FileStatus::refused;
    }
    handle = file->handle;
    return FileStatus::ok;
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

FileStatus commit_file(const FileSystemCalls& calls, int handle) {
    NewFile* file = new_file_of(handle);
    if (file == nullptr) return FileStatus::refused;
    return replace_by_new_file(calls, *file);
}

void discard_file(const FileSystemCalls& calls, int handle) {
    NewFile* file = new_file_of(handle);
    if (file != nullptr) remove_new_file(calls, *file);
}

int system_open(const char* path, int flags, mode_t mode) {
    return open(path, flags, mode);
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
            return FileStatus::no_room;
        case EFBIG:
            return writing ? FileStatus::no_room : FileStatus::refused;
        case EPERM:
        case EACCES:
            return writing ? FileStatus::write_protected : FileStatus::refused;
        default:
            return FileStatus::refused;
    }
}

FileSystemCalls system_file_calls() {
    return FileSystemCalls{system_open, fsync, close, rename};
}

HostFiles posix_file_services(const FileSystemCalls& calls) {
    static const bool cleanup_added = (add_termination_cleanup(remove_new_files), true);
    (void)cleanup_added;
    HostFiles files;
    files.create = [calls](const std::string& name, int& handle) {
        return create_file(calls, name, handle);
    };
    files.write_record = write_record;
    files.commit = [calls](int handle) { return commit_file(calls, handle); };
    files.discard = [calls](int handle) { discard_file(calls, handle); };
    return files;
}

}  // namespace acbus
