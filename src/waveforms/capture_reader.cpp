#include "waveforms/capture_error.h"
#include "waveforms/capture_readers.h"

namespace acbus {

void read_capture(const CaptureSource& source, ChangeSink& sink) {
    ByteStream stream(source.read, "");
    std::string_view head = stream.peek();
    if (head.empty()) throw CaptureUnreadable{"the file is empty"};
    // A converter may write a line of its own metadata before the dump. The
    // line is passed over whatever follows it: what the head holds beyond its
    // first line depends on how the file arrives, so it cannot decide.
    if (head.starts_with("META ")) {
        std::string_view meta;
        stream.next_line(meta);
        head = stream.peek();
        if (head.empty()) throw CaptureUnreadable{"the file holds nothing but its META line"};
    }
    switch (capture_kind_of(head.data(), head.size())) {
        case CaptureKind::vcd:
            read_vcd(stream, sink);
            return;
        case CaptureKind::csv:
            read_csv(stream, sink);
            return;
        case CaptureKind::session:
            read_session(source, sink);
            return;
        case CaptureKind::unknown:
            break;
    }
    throw CaptureUnreadable{
        "not a known format: neither a VCD ($ definitions), a CSV (a header line with commas) "
        "nor a session zip"};
}

}  // namespace acbus
