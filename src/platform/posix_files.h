#pragma once
// The file services of the console on a POSIX file system, with the host's
// failures mapped onto those of a PC disk.

#include <sys/types.h>

#include "console/host.h"

namespace acbus {

// The system calls of the file services whose failure the services report, as
// a record of functions, so that a test can make one of them fail.
struct FileSystemCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*linkat)(int from_dir, const char* from, int to_dir, const char* to, int flags);
    int (*rename)(const char* from, const char* to);
};

// The operating system's own calls.
FileSystemCalls system_file_calls();

// create = a new file in the directory of the old one: unnamed (O_TMPFILE)
// where the system has that, otherwise under a hidden name no other run uses
// (O_CREAT | O_EXCL | O_NOFOLLOW); with the permission bits of the old file when
// that is a regular file, else mode 0666 less the umask; refused when the old
// one is a directory or a regular file without write permission for its owner
// (a link is not followed). write_record = pwrite at record × 128; commit =
// fsync, then for an unnamed file its own name (linkat) and close where nothing
// has that name, and otherwise a hidden name (linkat), close and rename over
// the old name, where a failure of any of them removes the new file; discard =
// close, and unlink of a named one. A terminating signal removes every new file that is
// not yet committed (the process host installs the handlers); the process must
// not change its directory while one is open.
HostFiles posix_file_services(const FileSystemCalls& calls = system_file_calls());

// How an errno of a file service is reported: a read-only file system is a
// write-protected disk, a missing device a drive that is not ready, EIO a media
// error, a full disk (blocks or inodes) or a quota no room; when `writing`
// (a record, or the commit of the file), a file-size limit is no room too, and
// a permission refused (an immutable or append-only old file, a sticky
// directory) a write-protected disk. Anything else is a refusal.
FileStatus file_status_of_errno(int error, bool writing);

}  // namespace acbus
