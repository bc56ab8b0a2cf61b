#pragma once
// The narrow interface between the console model and whatever shows it: a
// terminal, a pipe or a test. The host supplies keys, is told when the screen
// changes in ways it must show, and does the file services of the operating
// system. The console calls it and the platform implements it; nothing above
// the console reaches it.

#include <cstdint>
#include <functional>
#include <string>

#include "console/pc_keys.h"
#include "console/screen.h"

namespace acbus {

enum class KeyWait { poll, block };

struct KeyEvent {
    enum class Kind { none, key, break_request };
    Kind kind = Kind::none;
    KeyPress key{};
};

// How a file service of the host ended.
enum class FileStatus { ok, refused, no_room, write_protected, not_ready, media_error };

inline constexpr int FILE_RECORD_SIZE = 128;

// A file is written as a replacement: under its name the old file stays as it
// was until the new one is committed, which puts it there in one step.
struct HostFiles {
    // Starts a new, empty file to replace the one of that name; nothing is
    // written through a link or a file that someone else made. Refused when
    // the delete of the old file would leave it (a read-only file). On
    // success `handle` is set.
    std::function<FileStatus(const std::string& name, int& handle)> create;
    // Writes one FILE_RECORD_SIZE-byte record at `record` (counted from 0).
    std::function<FileStatus(int handle, std::uint32_t record, const std::uint8_t* bytes)>
        write_record;
    // Closes the file and puts it in place of the old one, its records on the
    // disk first. When any step of that fails the new file is removed and the
    // old one stays as it was; the status says why.
    std::function<FileStatus(int handle)> commit;
    // Closes the file and removes it; the old one stays.
    std::function<void(int handle)> discard;
};

struct HostDisplay {
    int width = MAX_SCREEN_WIDTH;  // 80, or 40 when the display is in a 40-column mode
    // Line 1 is about to scroll off the top of the screen.
    std::function<void(const ScreenState&)> scrolling_off;
    // The screen is about to be cleared.
    std::function<void(const ScreenState&)> clearing;
    // The program is about to wait for or poll a key: show the screen as it is.
    std::function<void(const ScreenState&)> showing;
    // A file service that may take a while (a slow disk) is about to start:
    // show the screen as it is, so that it does not wait for the disk.
    std::function<void(const ScreenState&)> before_file_service;
    // The run ends; the screen keeps what it shows.
    std::function<void(const ScreenState&)> finishing;
    // The line editor's alarm: a 1000 Hz and a 500 Hz tone.
    std::function<void()> alarm;
    // Character code 7 reached the screen.
    std::function<void()> bell;
};

struct HostKeyboard {
    // The next key, or a break request; with KeyWait::poll, Kind::none when
    // nothing is waiting. A blocking wait blocks in the operating system.
    std::function<KeyEvent(KeyWait)> next;
};

struct Host {
    HostDisplay display;
    HostKeyboard keyboard;
    HostFiles files;
};

}  // namespace acbus
