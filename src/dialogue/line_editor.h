#pragma once
// The line editor of a numeric entry: echo, cursor keys, insert and
// overwrite, erasing, and the alarm for what it refuses.

#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/screen_output.h"

namespace acbus {

struct EntryBuffer {
    std::string text;  // `length` is text.size()
    int cursor_index = 0;
    // Lives for the whole run; Enter switches it off, so every entry starts
    // with it off.
    bool insert_mode = false;
    ScreenPosition start;  // the entry's first character
    ScreenPosition end;    // just after its last character
};

// Edits one line from the cursor until Enter and gives its text. Ctrl-C or
// Ctrl-Break throws BreakRequest.
std::string edit_line(Console& console, EntryBuffer& entry);

}  // namespace acbus
