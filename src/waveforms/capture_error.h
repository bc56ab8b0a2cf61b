#pragma once
// A capture that cannot be read, with what in it: the reader's words, which
// the run puts after the file's name.

#include <string>

namespace acbus {

struct CaptureUnreadable {
    std::string what;
};

}  // namespace acbus
