#pragma once
// The text of a small file that an argument names, read so that no file can
// hold the run: neither a FIFO that nobody writes nor one that never ends.

#include <cstddef>
#include <string>

#include "console/argument_sources.h"

namespace acbus {

// read_small_file of ArgumentSources on a POSIX file system: stat first, so
// that nothing but a regular file is ever opened (opening a device can act on
// it), then opened without blocking and checked again, for a file that was
// replaced in between. A reason the system gives is its own strerror text.
SmallFileText read_small_file(const std::string& path, std::size_t most_bytes);

}  // namespace acbus
