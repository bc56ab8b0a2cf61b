#pragma once
// Byte input and output on file descriptors, for the hosts that read keys from
// one and show the screen on another.

#include <string_view>

#include "platform/key_decoder.h"

namespace acbus {

// The bytes of `fd`, read one at a time so that nothing is taken from the
// descriptor before a key needs it. A read error counts as the end.
ByteSource fd_byte_source(int fd);

// Writes all of `bytes`, going on after interrupted and partial writes. False
// when the output cannot take them (its reader has gone, or it failed): the
// caller drops the rest of its output and the run goes on.
bool write_fully(int fd, std::string_view bytes);

}  // namespace acbus
