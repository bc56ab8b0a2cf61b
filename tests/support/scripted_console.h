#pragma once
// An in-memory host for whole runs: scripted keys in; the screen at every key
// wait and at the end, the scroll-back transcript and the files out.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/host.h"
#include "console/pc_keys.h"

namespace acbus::testing {

// The keys that type `text`; "\r" is Enter.
std::vector<KeyEvent> typed(std::string_view text);
std::vector<KeyEvent> keys(std::initializer_list<KeyPress> presses);
KeyEvent break_request();
std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b);

// Files kept in memory, with failures to order. A new file is kept apart
// until it is committed, when it takes its name's place in `files`.
struct MemoryFiles {
    std::map<std::string, std::vector<std::uint8_t>> files;  // by name, as committed
    FileStatus create_status = FileStatus::ok;
    // The write of this record (counted from 0) fails with write_status, each
    // time or only the first `failing_writes` times.
    std::optional<std::uint32_t> failing_record;
    FileStatus write_status = FileStatus::no_room;
    std::optional<int> failing_writes;
    // The commit fails with this: the new file goes, the old one stays.
    FileStatus commit_status = FileStatus::ok;
    struct NewFile {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    std::map<int, NewFile> new_files;  // by handle, until committed or discarded
    int next_handle = 1;
    int open_handles = 0;
};

struct ScriptedSession {
    std::deque<KeyEvent> keys;  // once they are used up, every read is a break request
    int width = MAX_SCREEN_WIDTH;
    MemoryFiles files;

    std::string transcript;              // what scrolled off or was cleared, then the last screen
    std::vector<ScreenState> key_waits;  // the screen whenever the program waited for a key
    std::optional<ScreenState> final_screen;
    int alarms = 0;
    int bells = 0;
};

// The host over `session`, which must outlive it.
Host scripted_host(ScriptedSession& session);

// Line `line` of the screen, trailing blanks removed.
std::string screen_line(const ScreenState& screen, int line);
// Lines `first` to `last`.
std::vector<std::string> screen_lines(const ScreenState& screen, int first, int last);

// The cursor at each of `screens`, one letter each: 'n' shown in its normal
// shape, 'i' shown as the insert block, '-' hidden.
std::string cursor_shapes(const std::vector<ScreenState>& screens);

struct RunResult {
    int status = -1;
    ScriptedSession session;
};

// The whole program on a scripted console.
RunResult run_program(std::vector<KeyEvent> keys, MemoryFiles files = {}, int width = 80);

// The text bytes of a file, as a string.
std::string file_text(const std::vector<std::uint8_t>& bytes);

}  // namespace acbus::testing
