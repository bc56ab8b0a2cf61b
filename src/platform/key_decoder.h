#pragma once
// Turns the bytes a host sends for its keys into PC key presses. One decoder
// serves every host: the redirected console reads its bytes from a pipe or a
// file, the terminal from the tty with a short wait to tell a lone Esc from the
// start of a sequence.
//
// Bytes decoded (ESC is 0x1B; "ESC [" sequences are read up to their final
// byte, 0x40 to 0x7E, then looked up):
//
//   CR, LF, CR LF                        Enter              13
//   DEL (0x7F), BS (0x08)                Backspace          8
//   ETX (0x03)                           Ctrl-C             3
//   NUL                                  Ctrl-@             extended 3
//   ESC CR                               Alt-Enter          extended 28
//   ESC [ A, ESC O A                     Up                 extended 72
//   ESC [ B, ESC O B                     Down               extended 80
//   ESC [ C, ESC O C                     Right              extended 77
//   ESC [ D, ESC O D                     Left               extended 75
//   ESC [ H, ESC O H, ESC [ 1~, ESC [ 7~ Home               extended 71
//   ESC [ F, ESC O F, ESC [ 4~, ESC [ 8~ End                extended 79
//   ESC [ 2~                             Ins                extended 82
//   ESC [ 3~                             Del                extended 83
//   ESC [ 5~                             PgUp               extended 73
//   ESC [ 6~                             PgDn               extended 81
//   ESC [ 1;5C                           Ctrl-Right         extended 116
//   ESC [ 1;5D                           Ctrl-Left          extended 115
//   ESC [ 1;5H                           Ctrl-Home          extended 119
//   ESC [ 1;5F                           Ctrl-End           extended 117
//   ESC [ 6;5~                           Ctrl-PgDn          extended 118
//   ESC O P..S, ESC [ 11~..14~           F1 to F4           extended 59 to 62
//   ESC [ [ A..E (Linux console)         F1 to F5           extended 59 to 63
//   ESC [ 15~, ESC [ 17~..21~            F5 to F10          extended 63 to 68
//   ESC then any other byte              Esc                27, and the byte is a key of its own
//   ESC alone (nothing follows in time)  Esc                27
//   UTF-8 of a glyph of 128 to 255       that character     e.g. "é" is 130
//   any other byte below 128             that character
//
// Everything else that no PC key could have sent (an unknown or broken
// sequence, a character the PC set lacks, a glyph of a control code, malformed
// UTF-8) is UNASSIGNED_KEY. A byte that breaks off a sequence is not lost: it
// starts the next key. The end of the bytes is a break request, for ever.

#include <cstdint>
#include <functional>
#include <optional>

#include "console/host.h"

namespace acbus {

inline constexpr int WAIT_FOREVER = -1;

struct ByteRead {
    enum class Kind { byte, timeout, end };
    Kind kind = Kind::end;
    std::uint8_t byte = 0;
};

// The next byte of the host's keys, waiting at most `timeout_ms` for it
// (WAIT_FOREVER: as long as it takes; 0: only a byte that is already there).
using ByteSource = std::function<ByteRead(int timeout_ms)>;

struct KeyDecoder {
    ByteSource source;
    // How long each byte after the first of a sequence may take. A pipe
    // delivers sequences whole, so it can wait for ever; a terminal gives up
    // after a few milliseconds and takes the ESC alone as the Esc key.
    int sequence_timeout_ms = WAIT_FOREVER;
    std::optional<std::uint8_t> held;    // read past the end of a key: starts the next one
    bool after_carriage_return = false;  // an LF right after a CR is part of its Enter
    bool ended = false;                  // the source has no more bytes
};

// The next key. `wait_ms` bounds the wait for its first byte; Kind::none when
// none came in that time; Kind::break_request once the bytes have ended, at
// this call and every later one.
KeyEvent next_key(KeyDecoder& decoder, int wait_ms);

}  // namespace acbus
