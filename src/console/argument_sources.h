#pragma once
// What reading the program's arguments needs of the operating system: the
// text of a small file that an argument names, and whether a message may be
// written in UTF-8. The platform supplies it and main hands it on; nothing
// else of the host comes with it.

#include <cstddef>
#include <functional>
#include <string>

#include "console/capture_source.h"

namespace acbus {

// A small file's whole text, or why it was not read.
struct SmallFileText {
    enum class Outcome { read, refused, too_large };
    Outcome outcome = Outcome::refused;
    std::string text;    // with Outcome::read
    std::string reason;  // with Outcome::refused, in the system's words where it has them
};

// The character set of the terminal that the messages reach.
enum class MessageCharset { utf8, ascii };

struct ArgumentSources {
    // The text of the regular file `path` when it holds at most `most_bytes`
    // bytes. A file that is not there or may not be read, and anything but a
    // regular file (a directory, a FIFO, a device), is refused with the
    // reason, at once: a FIFO that nobody writes is never waited on. A larger
    // file is too large, and no more than `most_bytes` + 1 bytes of it are
    // read.
    std::function<SmallFileText(const std::string& path, std::size_t most_bytes)> read_small_file;
    MessageCharset charset = MessageCharset::ascii;
    // A capture that --capture names, opened to be read as a stream.
    CaptureOpener open_capture;
};

}  // namespace acbus
