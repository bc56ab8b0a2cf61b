#pragma once
// A capture's bytes through one fixed buffer: blank-separated words for a
// VCD, lines for a CSV and an INI file, raw pieces for sample chunks. A word
// or a line longer than the buffer's bound is refused, so that no file can
// make the reader hold more than it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/capture_source.h"

namespace acbus {

class ByteStream {
  public:
    // `what` names the stream in messages ("", or "member metadata").
    ByteStream(StreamRead read, std::string what);

    // The next word, or an empty view at the end. Valid until the next call.
    std::string_view next_word();
    // The next line without its line end ("\n" or "\r\n"); false at the end.
    bool next_line(std::string_view& line);
    // The bytes not yet consumed, without consuming them: at least the first
    // line and the first byte that is not blank, where the buffer holds them.
    std::string_view peek();
    // Up to `size` bytes; 0 at the end.
    std::size_t read_raw(char* buffer, std::size_t size);
    // Whole bytes read so far, and the line the last next_line gave (from 1).
    std::size_t line_number() const { return line_; }

    static constexpr std::size_t BUFFER_BYTES = 1 << 16;

  private:
    bool refill();  // false at the end
    StreamRead read_;
    std::string what_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool at_end_ = false;
    std::size_t line_ = 0;
};

}  // namespace acbus
