#pragma once
// A stream buffer that writes to a file descriptor by write_fully: a
// non-blocking output that is full is waited for, interrupted and partial
// writes go on. Once a write has failed, nothing more is written and every
// later write fails too, so the stream that uses it goes bad at the first
// failure and stays bad.

#include <cstddef>
#include <memory>
#include <streambuf>

namespace acbus {

class FdOutputBuffer : public std::streambuf {
  public:
    // With `buffer_size` 0 every write goes out at once.
    FdOutputBuffer(int fd, std::size_t buffer_size);
    // What is still held goes out.
    ~FdOutputBuffer() override;

  protected:
    int_type overflow(int_type byte) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

  private:
    bool write_held();
    bool write_out(const char* bytes, std::size_t count);

    int fd_;
    // Left as it comes, not filled: a run that writes a little touches a
    // little of it.
    std::unique_ptr<char[]> held_;
    std::size_t size_;
    bool failed_ = false;
};

}  // namespace acbus
