#pragma once
// The machine the program believes it runs on: one text screen, one keyboard
// and the open file channels, shown and served by a host.

#include <array>
#include <cstdint>
#include <list>
#include <optional>
#include <string>

#include "console/host.h"
#include "console/screen.h"

namespace acbus {

inline constexpr int UNLIMITED_WIDTH = 255;

struct FileChannel {
    enum class Mode { output, failed };
    int file_number = 0;
    Mode mode = Mode::output;
    std::string name;
    std::array<std::uint8_t, FILE_RECORD_SIZE> record_buffer{};
    int buffer_count = 0;           // bytes of record_buffer not yet written
    std::uint32_t next_record = 0;  // the record the next flush writes
    std::uint8_t column = 0;        // printable bytes since the last CR; wraps like a byte
    int width = UNLIMITED_WIDTH;
    int handle = -1;                 // the host's file; -1 once it is committed or discarded
    bool end_of_file_added = false;  // by a close, which may have to be tried again
};

struct Console {
    Host host;
    ScreenState screen;
    // Set by a break request, taken by the next key poll or read.
    bool break_pending = false;
    // A key that arrived while waiting for one, not yet taken.
    std::optional<KeyPress> waiting_key;
    // How often lines 1 to 24 have scrolled; lets the line editor follow its
    // entry up the screen.
    long scroll_count = 0;
    std::list<FileChannel> files;  // the most recently opened first
};

// Puts the screen and keyboard into their start state: text mode of the
// host's width, cursor hidden, key line off, screen cleared.
Console console_start(Host host);
// Leaves the screen as it is, with the cursor visible in its normal shape.
void console_finish(Console& console);

}  // namespace acbus
