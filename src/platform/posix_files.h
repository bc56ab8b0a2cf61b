#pragma once
// The file services of the console on a POSIX file system, with the host's
// failures mapped onto those of a PC disk.

#include "console/host.h"

namespace acbus {

// create = a new file beside the old one under a name no other run uses
// (O_CREAT | O_EXCL | O_NOFOLLOW, mode 0666 less the umask), refused when the
// old one is a directory or a regular file without write permission for its
// owner; write_record = pwrite at record × 128; commit = rename over the old
// name; discard = unlink. A terminating signal removes every new file that is
// not yet committed (the process host installs the handlers); the process must
// not change its directory while one is open.
HostFiles posix_file_services();

// How an errno of a file service is reported: a read-only file system is a
// write-protected disk, a missing device a drive that is not ready, EIO a media
// error; when `writing`, a full disk, a quota or a file-size limit is no room.
// Anything else is a refusal.
FileStatus file_status_of_errno(int error, bool writing);

}  // namespace acbus
