#pragma once
// Captures on a POSIX file system: the file read in pieces with read(2), and
// a zip's members through libzip, which inflates them as they are read.

#include <string>

#include "console/capture_source.h"

namespace acbus {

CaptureSource open_capture_file(const std::string& path);

}  // namespace acbus
