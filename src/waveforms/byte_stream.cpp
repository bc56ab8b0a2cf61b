/*
 * Hands out a stream's bytes as words, lines or raw pieces from one buffer of 65536 bytes. The
 * unread bytes lie between begin_ and end_; each reader consumes from begin_, and refill moves the
 * remainder to the front and reads more behind it. The views returned point into that buffer,
 * which is why the next call may spoil them.
 */
#include "waveforms/byte_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "waveforms/capture_error.h"

namespace acbus {
namespace {

// Unlike std::isspace, this depends on no locale and accepts negative char values.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

ByteStream::ByteStream(StreamRead read, std::string what)
    : read_(std::move(read)), what_(std::move(what)), buffer_(BUFFER_BYTES) {}

// May move the unread bytes, so callers keep an offset from begin_ rather than a position across
// the call. True does not promise new bytes: a full buffer gives true without a read.
bool ByteStream::refill() {
    if (at_end_) return false;
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buffer_.size()) return true;  // full: the caller decides
    const StreamPiece piece = read_(buffer_.data() + end_, buffer_.size() - end_);
    // Checked before the count, so that a failed read is not taken for the end of the stream.
    if (!piece.failure.empty())
        throw CaptureUnreadable{(what_.empty() ? "" : what_ + ": ") +
                                "read failed: " + piece.failure};
    if (piece.count == 0) {
        at_end_ = true;
        return false;
    }
    end_ += piece.count;
    return true;
}

std::string_view ByteStream::next_word() {
    for (;;) {
        while (begin_ < end_ && is_blank(buffer_[begin_])) {
            // Only line ends skipped here are counted; the one that ends a word waits for the next
            // call.
            if (buffer_[begin_] == '\n') ++line_;
            ++begin_;
        }
        if (begin_ < end_) break;
        if (!refill()) return {};
    }
    std::size_t stop = begin_;
    for (;;) {
        while (stop < end_ && !is_blank(buffer_[stop])) ++stop;
        if (stop < end_ || at_end_) break;
        const std::size_t offset = stop - begin_;
        // A full buffer starting at 0 leaves refill no room, and the loop would not end. A word of
        // exactly 65536 bytes is refused too.
        if (begin_ == 0 && end_ == buffer_.size())
            throw CaptureUnreadable{"a word longer than " + std::to_string(BUFFER_BYTES) +
                                    " bytes near line " + std::to_string(line_ + 1)};
        // A refill moves what is left to the buffer's start, also at the end.
        const bool more = refill();
        stop = begin_ + offset;
        if (!more) break;
    }
    const std::string_view word(buffer_.data() + begin_, stop - begin_);
    begin_ = stop;
    return word;
}

bool ByteStream::next_line(std::string_view& line) {
    if (begin_ == end_ && !refill()) return false;
    std::size_t stop = begin_;
    for (;;) {
        const char* found =
            static_cast<const char*>(std::memchr(buffer_.data() + stop, '\n', end_ - stop));
        if (found) {
            stop = static_cast<std::size_t>(found - buffer_.data());
            break;
        }
        stop = end_;
        const std::size_t offset = stop - begin_;
        if (begin_ == 0 && end_ == buffer_.size())
            throw CaptureUnreadable{"line " + std::to_string(line_ + 1) + " is longer than " +
                                    std::to_string(BUFFER_BYTES) + " bytes"};
        // The last line may lack a line end: "ab\ncd" gives "ab", then "cd", then false.
        if (!refill()) {
            stop = end_;
            break;
        }
        stop = begin_ + offset;
    }
    std::size_t length = stop - begin_;
    const std::size_t next = stop < end_ ? stop + 1 : stop;
    // Done after next is fixed, so the dropped carriage return is still consumed.
    if (length > 0 && buffer_[begin_ + length - 1] == '\r') --length;
    line = std::string_view(buffer_.data() + begin_, length);
    begin_ = next;
    ++line_;
    return true;
}

std::string_view ByteStream::peek() {
    // Enough to tell a format by, however the file arrives: the first line
    // whole and the first byte that is not blank (blank lines may come
    // first), or a full buffer, or all there is.
    auto enough = [&] {
        const char* start = buffer_.data() + begin_;
        const std::size_t size = end_ - begin_;
        if (std::memchr(start, '\n', size) == nullptr) return false;
        for (std::size_t i = 0; i < size; ++i)
            if (!is_blank(start[i])) return true;
        return false;
    };
    // The size test is needed because refill returns true on a full buffer, which would repeat for
    // ever.
    while (!enough() && end_ - begin_ < buffer_.size() && refill()) {
    }
    return {buffer_.data() + begin_, end_ - begin_};
}

// Gives what is buffered, often less than size, so callers must repeat until 0. Line ends passed
// here are not counted.
std::size_t ByteStream::read_raw(char* buffer, std::size_t size) {
    if (begin_ == end_ && !refill()) return 0;
    const std::size_t count = std::min(size, end_ - begin_);
    std::memcpy(buffer, buffer_.data() + begin_, count);
    begin_ += count;
    return count;
}

}  // namespace acbus
