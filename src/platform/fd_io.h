#pragma once
// Byte input and output on file descriptors, for the hosts that read keys from
// one and show the screen on another.

#include <string_view>

#include "platform/key_decoder.h"

namespace acbus {

// The bytes of `fd`. Each read takes what is there, up to a block, and the
// bytes are handed out one by one from it; only when it is used up does the
// source poll the descriptor again, so a poll with timeout 0 finds a byte that
// was already read, or one that is waiting. A read error counts as the end.
// When `wake_fd` is given, a wait for a first byte (WAIT_FOREVER) on the
// descriptor also ends, as a timeout, once `wake_fd` is readable, even with
// bytes waiting; waits inside a sequence do not, so a signal never cuts a key
// in two. The caller empties `wake_fd`.
ByteSource fd_byte_source(int fd, int wake_fd = -1);

// Writes all of `bytes`, going on after interrupted and partial writes. False
// when the output cannot take them (its reader has gone, or it failed): the
// caller drops the rest of its output and the run goes on.
bool write_fully(int fd, std::string_view bytes);

// Writes what of `bytes` the output takes within `wait_ms`, and never waits
// longer, even on a terminal whose output nobody reads: each byte goes out
// alone once poll(2) says the output takes some, and an output that takes
// any takes one byte without blocking. False when not all went out.
// Async-signal-safe.
bool write_within(int fd, std::string_view bytes, int wait_ms);

}  // namespace acbus
