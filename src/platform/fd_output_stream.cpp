/*
 * Collects small writes in one block and sends it when the next bytes do not fit, on a sync or at
 * destruction; the put area's pointers alone tell how much is held.
 */
#include "platform/fd_output_stream.h"

#include <cstring>
#include <string_view>

#include "platform/fd_io.h"

namespace acbus {

FdOutputBuffer::FdOutputBuffer(int fd, std::size_t buffer_size)
    : fd_(fd), held_(new char[buffer_size]), size_(buffer_size) {
    setp(held_.get(), held_.get() + size_);
}

FdOutputBuffer::~FdOutputBuffer() {
    write_held();
}

bool FdOutputBuffer::write_out(const char* bytes, std::size_t count) {
    if (failed_) return false;
    if (!write_fully(fd_, std::string_view(bytes, count))) failed_ = true;
    return !failed_;
}

// The put area is emptied before the write, so bytes that fail to go out are dropped, not sent
// again. With nothing held, the result still reports an earlier failure.
bool FdOutputBuffer::write_held() {
    const std::size_t count = static_cast<std::size_t>(pptr() - pbase());
    setp(held_.get(), held_.get() + size_);
    return count == 0 ? !failed_ : write_out(held_.get(), count);
}

FdOutputBuffer::int_type FdOutputBuffer::overflow(int_type byte) {
    if (!write_held()) return traits_type::eof();
    if (traits_type::eq_int_type(byte, traits_type::eof())) return traits_type::not_eof(byte);
    const char one = traits_type::to_char_type(byte);
    if (size_ == 0) return write_out(&one, 1) ? byte : traits_type::eof();
    *pptr() = one;
    pbump(1);
    return byte;
}

std::streamsize FdOutputBuffer::xsputn(const char* bytes, std::streamsize count) {
    if (failed_ || count <= 0) return 0;
    const std::size_t size = static_cast<std::size_t>(count);
    if (size > static_cast<std::size_t>(epptr() - pptr())) {
        // Held bytes go first to keep the order. With a size of 8 and 5 held, 4 new bytes flush
        // the 5 and are then copied in, while 8 would go straight out.
        if (!write_held()) return 0;
        // What would fill the buffer again goes out as it is, without a copy.
        if (size >= size_) return write_out(bytes, size) ? count : 0;
    }
    std::memcpy(pptr(), bytes, size);
    pbump(static_cast<int>(size));
    return count;
}

int FdOutputBuffer::sync() {
    return write_held() ? 0 : -1;
}

}  // namespace acbus
