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
// A file is written without a name where the system has unnamed files
// (O_TMPFILE), and otherwise under a hidden name of its own; it takes its real
// name only when it is committed: an unnamed file straight, where no old file
// has that name, and otherwise by way of a hidden name and a rename. So where
// unnamed files exist a SIGKILL leaves nothing but the old file or the new
// one, except between the link to the hidden name and the rename over an old
// file. The paths live
// in fixed buffers so that the cleanup of a terminating signal can remove
// every named new file without allocating; the step that names or removes a
// new file and the flag that records it happen with the terminating signals
// held, so the cleanup never misses one or removes a file that is not this
// process's.

struct NewFile {
    bool in_use = false;
    std::atomic<bool> named{false};  // `path` names it; the cleanup reads only these two
    char path[PATH_MAX] = {};
    char name[PATH_MAX] = {};  // the file it replaces
    int handle = -1;
};

constexpr int NEW_FILE_SLOTS = 4;
NewFile new_files[NEW_FILE_SLOTS];

void remove_new_files() {
    for (NewFile& file : new_files) {
        if (file.named.load()) unlink(file.path);
    }
}

NewFile* new_file_of(int handle) {
    for (NewFile& file : new_files) {
        if (file.in_use && file.handle == handle) return &file;
    }
    return nullptr;
}

NewFile* free_slot() {
    for (NewFile& file : new_files) {
        if (!file.in_use) return &file;
    }
    return nullptr;
}

std::uint64_t mixed(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15u;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9u;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBu;
    return value ^ (value >> 31);
}

std::uint64_t name_seed() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return mixed(static_cast<std::uint64_t>(getpid()) << 32 ^
                 static_cast<std::uint64_t>(now.tv_nsec) ^
                 static_cast<std::uint64_t>(now.tv_sec) << 20);
}

constexpr int NAME_ATTEMPTS = 100;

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

// The directory that holds `name`.
std::string directory_of(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// The path by which an open descriptor can be given a name (linkat with
// AT_SYMLINK_FOLLOW), where the system shows its descriptors there.
std::string descriptor_path(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// Errors by which open(2) says that the system or the file system has no
// unnamed files.
bool lacks_unnamed_files(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// A new file without a name in the directory of `name`. Ok with no file made
// when the system has no unnamed files, or no way to name one later.
FileStatus open_unnamed_file(const FileSystemCalls& calls, const std::string& name, mode_t mode,
                             NewFile& file) {
    const int fd = calls.open(directory_of(name).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0)
        return lacks_unnamed_files(errno) ? FileStatus::ok : file_status_of_errno(errno, false);
    struct stat seen {};
    if (stat(descriptor_path(fd).c_str(), &seen) != 0) {
        calls.close(fd);
        return FileStatus::ok;
    }
    file.handle = fd;
    return FileStatus::ok;
}

// A new file under a hidden name of its own.
FileStatus open_named_file(const FileSystemCalls& calls, const std::string& name, mode_t mode,
                           NewFile& file) {
    const std::uint64_t seed = name_seed();
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        if (!write_new_path(name, mixed(seed + static_cast<std::uint64_t>(attempt)), file.path))
            return FileStatus::refused;
        const TerminationSignalsHeld held;
        const int fd =
            calls.open(file.path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            file.handle = fd;
            file.named.store(true);
            return FileStatus::ok;
        }
        if (errno == EEXIST || errno == EINTR) continue;
        return file_status_of_errno(errno, false);
    }
    return FileStatus::refused;
}

FileStatus open_new_file(const FileSystemCalls& calls, const std::string& name, mode_t mode,
                         NewFile& file) {
    file.handle = -1;
    const FileStatus status = open_unnamed_file(calls, name, mode, file);
    if (status != FileStatus::ok || file.handle >= 0) return status;
    return open_named_file(calls, name, mode, file);
}

// Gives an unnamed new file a hidden name beside `name`, for the rename.
FileStatus name_new_file(const FileSystemCalls& calls, NewFile& file) {
    const std::string source = descriptor_path(file.handle);
    const std::uint64_t seed = name_seed();
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        if (!write_new_path(file.name, mixed(seed + static_cast<std::uint64_t>(attempt)),
                            file.path))
            return FileStatus::refused;
        const TerminationSignalsHeld held;
        if (calls.linkat(AT_FDCWD, source.c_str(), AT_FDCWD, file.path, AT_SYMLINK_FOLLOW) == 0) {
            file.named.store(true);
            return FileStatus::ok;
        }
        if (errno == EEXIST || errno == EINTR) continue;
        return file_status_of_errno(errno, true);
    }
    return FileStatus::refused;
}

// Takes the name of the new file away, when it has one, and frees its slot;
// the descriptor is already closed.
void forget_new_file(NewFile& file) {
    const TerminationSignalsHeld held;
    if (file.named.load()) unlink(file.path);
    file.named.store(false);
    file.in_use = false;
}

// Removes the new file and frees its slot.
void remove_new_file(const FileSystemCalls& calls, NewFile& file) {
    // Closing is not retried on EINTR: the descriptor is gone either way.
    calls.close(file.handle);
    forget_new_file(file);
}

// Closes the new file after it took its real name; when the close fails the
// name is taken away again, unless someone else's file stands there by now.
FileStatus close_named_in_place(const FileSystemCalls& calls, NewFile& file) {
    struct stat linked {};
    const bool seen = fstat(file.handle, &linked) == 0;
    // EINTR: the descriptor is gone, and the data was already on the disk.
    if (calls.close(file.handle) == 0 || errno == EINTR) return FileStatus::ok;
    const FileStatus status = file_status_of_errno(errno, true);
    struct stat there {};
    if (seen && lstat(file.name, &there) == 0 && there.st_dev == linked.st_dev &&
        there.st_ino == linked.st_ino)
        unlink(file.name);
    return status;
}

// Gives an unnamed new file its real name in one step, where no file has it:
// the name then holds the whole new file, and no moment of the commit leaves
// a hidden one. Ok with nothing done (`named_in_place` false) when a file has
// the name, which the new one must replace by a rename.
FileStatus link_in_place(const FileSystemCalls& calls, NewFile& file, bool& named_in_place) {
    named_in_place = false;
    const std::string source = descriptor_path(file.handle);
    for (;;) {
        if (calls.linkat(AT_FDCWD, source.c_str(), AT_FDCWD, file.name, AT_SYMLINK_FOLLOW) == 0) {
            named_in_place = true;
            return FileStatus::ok;
        }
        if (errno == EINTR) continue;
        return errno == EEXIST ? FileStatus::ok : file_status_of_errno(errno, true);
    }
}

// The records reach the disk before the name moves to them, so even a crash
// leaves the old file or the new one; a failure of any step leaves the old one.
FileStatus replace_by_new_file(const FileSystemCalls& calls, NewFile& file) {
    FileStatus status = FileStatus::ok;
    if (calls.fsync(file.handle) != 0) {
        status = file_status_of_errno(errno, true);
    } else if (!file.named.load()) {
        bool named_in_place = false;
        status = link_in_place(calls, file, named_in_place);
        if (status == FileStatus::ok && named_in_place) {
            status = close_named_in_place(calls, file);
            forget_new_file(file);
            return status;
        }
        // An old file has the name: the new one goes beside it under a hidden
        // name, until the rename. A SIGKILL between the two leaves that name.
        if (status == FileStatus::ok) status = name_new_file(calls, file);
    }
    if (status != FileStatus::ok) {
        remove_new_file(calls, file);
        return status;
    }
    // EINTR: the descriptor is gone, and the data was already on the disk.
    if (calls.close(file.handle) != 0 && errno != EINTR) {
        status = file_status_of_errno(errno, true);
        forget_new_file(file);
        return status;
    }
    const TerminationSignalsHeld held;
    if (calls.rename(file.path, file.name) == 0) {
        file.named.store(false);
    } else {
        status = file_status_of_errno(errno, true);
    }
    forget_new_file(file);
    return status;
}

// What the delete of the old file would leave in place: a directory, or a
// file its owner may not write (the read-only file of a PC disk). A link is
// looked at itself, never followed: it is replaced, whatever it points to.
bool is_kept_by_delete(bool old_exists, const struct stat& old) {
    return old_exists &&
           (S_ISDIR(old.st_mode) || (S_ISREG(old.st_mode) && (old.st_mode & S_IWUSR) == 0));
}

// ---- The file services ----------------------------------------------------

FileStatus create_file(const FileSystemCalls& calls, const std::string& name, int& handle) {
    if (name.size() >= PATH_MAX) return FileStatus::refused;
    NewFile* file = free_slot();
    if (file == nullptr) return FileStatus::refused;
    struct stat old {};
    const bool old_exists = lstat(name.c_str(), &old) == 0;
    // A replaced file passes its permission bits on (a private report stays
    // private); a new one has the mode of any new file.
    const bool keeps_mode = old_exists && S_ISREG(old.st_mode);
    const mode_t mode = keeps_mode ? (old.st_mode & 0777) : 0666;
    // The new file is made first: on a write-protected disk that is what fails,
    // whatever stands under the name.
    std::memcpy(file->name, name.c_str(), name.size() + 1);
    const FileStatus status = open_new_file(calls, name, mode, *file);
    if (status != FileStatus::ok) return status;
    file->in_use = true;
    if (is_kept_by_delete(old_exists, old)) {
        remove_new_file(calls, *file);
        return FileStatus::refused;
    }
    // Exactly the old bits, whatever the umask took away.
    if (keeps_mode) fchmod(file->handle, mode);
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
    return FileSystemCalls{system_open, fsync, close, linkat, rename};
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
