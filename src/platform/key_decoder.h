#pragma once
// Turns the bytes a host sends for its keys into PC key presses. One decoder
// serves every host: the redirected host reads its bytes from a pipe or a
// file, the terminal from the tty with a short wait to tell a lone Esc from the
// start of a sequence.
//
// Bytes decoded (ESC is 0x1B; "ESC [" sequences are read up to their final
// byte, 0x40 to 0x7E, then looked up; m is xterm's modifier parameter):
//
//   CR                                   Enter              13
//   LF, CR LF (pipe)                     Enter              13
//   LF (terminal, which sends CR)        Ctrl-J             10
//   DEL (0x7F), BS (0x08)                Backspace          8
//   ETX (0x03)                           Ctrl-C             3
//   NUL                                  Ctrl-@             extended 3
//   ESC CR                               Alt-Enter          extended 28
//   ESC [ A, ESC O A, ESC [ a (rxvt)     Up                 extended 72
//   ESC [ B, ESC O B, ESC [ b (rxvt)     Down               extended 80
//   ESC [ C, ESC O C, ESC [ c (rxvt)     Right              extended 77
//   ESC [ D, ESC O D, ESC [ d (rxvt)     Left               extended 75
//   ESC [ H, ESC O H, ESC [ 1~, ESC [ 7~ Home               extended 71
//   ESC [ F, ESC O F, ESC [ 4~, ESC [ 8~ End                extended 79
//   ESC [ 2~                             Ins                extended 82
//   ESC [ 3~                             Del                extended 83
//   ESC [ 5~                             PgUp               extended 73
//   ESC [ 6~                             PgDn               extended 81
//   ESC O P..S, ESC [ 11~..14~           F1 to F4           extended 59 to 62
//   ESC [ [ A..E (Linux console)         F1 to F5           extended 59 to 63
//   ESC [ 15~, ESC [ 17~..21~            F5 to F10          extended 63 to 68
//   ESC O d, ESC O c (rxvt)              Ctrl-Left, -Right  extended 115, 116
//   ESC O a, ESC O b (rxvt)              Ctrl-Up, -Down     unassigned
//
//   A key above with a modifier, written in place of its plain form:
//     xterm  ESC [ 1 ; m X  for ESC [ X (or ESC O X), ESC [ n ; m ~  for ESC [ n ~
//     rxvt   ESC [ n $ (Shift), ESC [ n ^ (Ctrl), ESC [ n @ (Ctrl-Shift)  for ESC [ n ~
//   Shift (m = 2) gives the key itself, as the PC's grey keys do; no modifier
//   (m = 1) too. Ctrl (m = 5) gives the PC's Ctrl key where there is one:
//     Ctrl-Left 115, Ctrl-Right 116, Ctrl-End 117, Ctrl-PgDn 118, Ctrl-Home 119.
//   Every other combination is unassigned. "$" is no final byte by the grammar
//   of the sequences, so right after the digits of "ESC [ n" it ends the
//   sequence; read on, it would swallow the next key.
//
//   ESC then any other byte              Esc                27, and the byte is a key of its own
//   ESC alone (nothing follows in time)  Esc                27
//   UTF-8 of a glyph of 128 to 255       that character     e.g. "é" is 130
//   any other byte below 128             that character
//
// Everything else that no PC key could have sent (an unknown or broken
// sequence, a character the PC set lacks, a glyph of a control code, malformed
// UTF-8) is UNASSIGNED_KEY; an unknown sequence is consumed to its final byte.
// A byte that breaks off a sequence is not lost: it starts the next key. The
// end of the bytes is a break request, for ever.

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
    // A pipe's lines end in LF or CR LF, each one Enter. A terminal sends CR
    // for Enter, so there a lone LF is the key Ctrl-J.
    bool line_feed_is_enter = true;
    std::optional<std::uint8_t> held;    // read past the end of a key: starts the next one
    bool after_carriage_return = false;  // an LF right after a CR is part of its Enter
    bool ended = false;                  // the source has no more bytes
};

// The next key. `wait_ms` bounds the wait for its first byte; Kind::none when
// none came in that time; Kind::break_request once the bytes have ended, at
// this call and every later one.
KeyEvent next_key(KeyDecoder& decoder, int wait_ms);

}  // namespace acbus
