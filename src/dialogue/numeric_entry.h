#pragma once
// Asking for a number at a prompt: the prompt, the line editor, the
// conversion, and the redo of a refused entry.

#include <string_view>

#include "console/console.h"
#include "dialogue/line_editor.h"
#include "numbers/single.h"

namespace acbus {

// Writes `prompt` as it stands (no "? "), reads lines until one is exactly one
// number and returns it, with the cursor at the start of the line below the
// entry. "?Redo from start" refuses any other line, "Overflow" a number
// beyond the Single range.
Single read_number(Console& console, EntryBuffer& entry, std::string_view prompt);

}  // namespace acbus
