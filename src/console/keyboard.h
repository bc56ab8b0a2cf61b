#pragma once
// The keyboard: a non-waiting poll for the key wait between the pages, a
// waiting read for the line editor, and break requests, which arrive as the
// character code 3 like a typed Ctrl-C.

#include <string>

#include "console/console.h"
#include "console/pc_keys.h"

namespace acbus {

// The text of a waiting key ("" when none, one character, or code 0 and the
// extended code); never waits, shows nothing.
std::string poll_key(Console& console);
// Blocks in the host until a key or a break request is there, without taking
// it; the key wait calls this between polls so that it never spins.
void wait_for_key(Console& console);
// The next key, waiting for it; a break request gives code 3.
KeyPress read_key(Console& console);

}  // namespace acbus
