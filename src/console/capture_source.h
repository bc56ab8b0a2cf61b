#pragma once
// What reading a capture needs of the operating system: the bytes of a file
// of any size, in pieces, and where the file is a zip, the bytes of one of
// its members the same way. The platform supplies it; the reader never holds
// more of a file than the piece it asked for.

#include <cstddef>
#include <functional>
#include <string>

namespace acbus {

// One piece of a stream: `count` bytes were read; 0 with no failure at the
// end; a failure in the system's or the zip library's words.
struct StreamPiece {
    std::size_t count = 0;
    std::string failure;
};

// Reads the next bytes of a stream into `buffer`, at most `size` of them.
using StreamRead = std::function<StreamPiece(char* buffer, std::size_t size)>;

// An opened member of a zip, or why it is not there.
struct ZipMember {
    bool found = false;
    std::string failure;  // when not found: why (no such member, not a zip, ...)
    StreamRead read;
};

struct CaptureSource {
    bool opened = false;
    std::string failure;  // when not opened
    StreamRead read;      // the file itself from its first byte
    // The member `name` of the file read as a zip, from its first byte.
    std::function<ZipMember(const std::string& name)> open_member;
};

// Opens the file `path` for reading as a capture: only a regular file, at
// once, never a FIFO that nobody writes.
using CaptureOpener = std::function<CaptureSource(const std::string& path)>;

}  // namespace acbus
