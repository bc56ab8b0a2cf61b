/*
 * Runs the console over two plain descriptors, writing screen text out as a transcript and
 * decoding input bytes into keys. The display and keyboard callbacks share one RedirectedStreams,
 * kept alive by their shared pointers.
 */
#include "platform/redirected_host.h"

#include <memory>
#include <string>

#include "platform/fd_io.h"
#include "platform/key_decoder.h"
#include "platform/posix_files.h"
#include "platform/screen_text.h"

namespace acbus {
namespace {

struct RedirectedStreams {
    KeyDecoder decoder;
    int output_fd = -1;
    bool output_open = true;  // false once a write failed: the rest is dropped
};

void emit(RedirectedStreams& streams, const std::string& text) {
    if (!streams.output_open || text.empty()) return;
    streams.output_open = write_fully(streams.output_fd, text);
}

template <void (*append)(const ScreenState&, std::string&)>
std::function<void(const ScreenState&)> transcript_step(
    std::shared_ptr<RedirectedStreams> streams) {
    return [streams](const ScreenState& screen) {
        std::string text;
        append(screen, text);
        emit(*streams, text);
    };
}

}  // namespace

Host make_redirected_host(int input_fd, int output_fd) {
    auto streams = std::make_shared<RedirectedStreams>();
    // The decoder's other defaults stay: LF counts as Enter, and later bytes of a sequence are
    // awaited without limit.
    streams->decoder.source = fd_byte_source(input_fd);
    streams->output_fd = output_fd;

    Host host;
    host.display.width = MAX_SCREEN_WIDTH;
    host.display.scrolling_off = transcript_step<append_scrolled_off_line>(streams);
    host.display.clearing = transcript_step<append_cleared_screen>(streams);
    // Showing writes nothing; text goes out only when a line scrolls off, the screen is cleared or
    // the run finishes.
    host.display.showing = [](const ScreenState&) {};
    host.display.finishing = transcript_step<append_finished_screen>(streams);
    host.display.alarm = [] {};
    host.display.bell = [] {};
    host.keyboard.next = [streams](KeyWait wait) {
        // The 0 bounds only a key's first byte, so a poll that reads ESC can still wait for the
        // next one.
        return next_key(streams->decoder, wait == KeyWait::poll ? 0 : WAIT_FOREVER);
    };
    host.files = posix_file_services();
    return host;
}

}  // namespace acbus
