// The capture readers and the measurement on any bytes: each capture is read
// to its end or refused with what in it, never anything else, and the same
// bytes give the same changes and the same verdict however the stream cuts
// them into pieces: whole, and one byte at a time.

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "fuzz/fuzz_check.h"
#include "timings/timing_calculation.h"
#include "waveforms/bus_measurement.h"
#include "waveforms/capture_error.h"
#include "waveforms/capture_readers.h"
#include "waveforms/capture_verdict.h"

namespace {

using namespace acbus;

StreamRead pieces_of(const std::string& bytes, std::size_t piece) {
    auto at = std::make_shared<std::size_t>(0);
    return [&bytes, at, piece](char* buffer, std::size_t size) {
        const std::size_t count = std::min({size, piece, bytes.size() - *at});
        std::memcpy(buffer, bytes.data() + *at, count);
        *at += count;
        return StreamPiece{count, {}};
    };
}

// Each change and the verdict's results, or what refused the capture.
std::string outcome(const std::string& bytes, std::size_t piece) {
    CaptureSource source;
    source.opened = true;
    source.read = pieces_of(bytes, piece);
    source.open_member = [](const std::string& name) {
        ZipMember member;
        member.failure = "no member " + name;
        return member;
    };
    static const TimingTable table = computed_timing_table(single_from_integer(16), Single());
    BusMeasurement measurement({}, idle_limits(table));
    try {
        read_capture(source, measurement);
        const CaptureVerdict verdict = judge_capture(measurement, table, {1, 1});
        std::string text;
        for (const ParameterVerdict& judged : verdict.parameters)
            text += std::string(measured_label(judged.parameter)) + " " +
                    std::to_string(judged.extremes.cycles) + " " +
                    std::to_string(judged.extremes.least) + " " +
                    std::to_string(judged.extremes.greatest) + " " +
                    std::string(verdict_name(judged.verdict)) + "\n";
        return text;
    } catch (const CaptureUnreadable& unreadable) {
        acbus::fuzz::require(!unreadable.what.empty(), "a refusal says what in the file");
        return "refused: " + unreadable.what;
    } catch (const std::range_error&) {
        return "out of range";
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string whole = outcome(bytes, bytes.size() + 1);
    acbus::fuzz::require(outcome(bytes, 1) == whole,
                         "a capture read a byte at a time is read as it is whole");
    return 0;
}
