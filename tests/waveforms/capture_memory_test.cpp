// The heap a capture takes while it is read and measured, counted through
// the address sanitizer's allocation hooks: it does not grow with the file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "numbers/single.h"
#include "support/heap_peak.h"
#include "timings/timing_calculation.h"
#include "waveforms/bus_measurement.h"
#include "waveforms/capture_readers.h"
#include "waveforms/capture_verdict.h"
#include "waveforms/worst_cycles.h"

namespace acbus::testing {
namespace {

// `head`, then `block` of each cycle in turn, until `total` bytes have gone.
StreamRead repeated(std::string head, std::function<std::string(std::uint64_t)> block,
                    std::uint64_t total) {
    // The text not yet handed out, the bytes handed out so far and the number of the next block.
    struct State {
        std::string pending;
        std::uint64_t sent = 0;
        std::uint64_t cycle = 0;
    };
    // The state is held through a shared pointer because the lambda cannot change its own
    // captures, and copies of it then go on from one common position.
    auto state = std::make_shared<State>();
    state->pending = std::move(head);
    return [state, block, total](char* buffer, std::size_t size) {
        // The total is checked before a new block is asked for. A null block is therefore fine as
        // long as the total is no more than the head's length. The last piece may run past the
        // total, as it is not cut.
        if (state->sent >= total) return StreamPiece{0, {}};
        if (state->pending.empty()) {
            state->pending = block(state->cycle);
            ++state->cycle;
        }
        // A block longer than the caller's buffer goes out over several calls, and the rest waits
        // in pending.
        const std::size_t count = std::min(size, state->pending.size());
        std::memcpy(buffer, state->pending.data(), count);
        state->pending.erase(0, count);
        state->sent += count;
        return StreamPiece{count, {}};
    };
}

// 6 MiB, six times the bound below, so a reader that held the whole capture in memory would exceed
// it.
constexpr std::uint64_t CAPTURE_BYTES = 6u << 20;
constexpr std::int64_t HEAP_BOUND = 1 << 20;

// The heap of the capture measured for a report, or for a picture, which
// keeps the worst cycles' edges too.
std::int64_t measured_heap(const std::function<CaptureSource()>& open, bool drawn = false) {
    const TimingTable table = computed_timing_table(single_from_integer(16), Single());
    // The source is opened inside the measured call, so its own buffers count towards the peak,
    // while the table is built before it.
    return peak_heap([&] {
        WorstCycles worst(cycle_limits(table));
        BusMeasurement measurement({}, idle_limits(table), drawn ? &worst : nullptr);
        read_capture(open(), measurement);
        // Shows that the capture was really read: a reader that stopped early would also have a
        // small heap.
        EXPECT_GT(measurement.counts().read, 1000);
        // The worst cycles are filled in just when the measurement was given them, so the two ways
        // of measuring do differ.
        EXPECT_EQ(worst.worst(CycleUse::read).has_value(), drawn);
    });
}

// One read cycle every 250 ns, each time relative to the block's start.
CaptureSource read_cycles_vcd() {
    CaptureSource source;
    source.opened = true;
    source.read = repeated(
        "$timescale 1 ps $end $var wire 1 ! ALE $end $var wire 1 \" RD# $end "
        "$var wire 8 # AD [7:0] $end $enddefinitions $end #0 0! 1\" b0 #\n",
        [](std::uint64_t cycle) {
            // Cycle 2 at 62500 ps gives "#562500": 2 × 250000 + 62500.
            auto at = [&](std::uint64_t ps) { return "#" + std::to_string(cycle * 250000 + ps); };
            // ALE is high with the address on the bus, falls at 62.5 ns, and RD# is low from 125
            // to 187.5 ns with the data arriving at 150 ns.
            return at(0) + " 1! b10100101 #\n" + at(62500) + " 0!\n" + at(125000) + " 0\" bz #\n" +
                   at(150000) + " b10010110 #\n" + at(187500) + " 1\" bx #\n";
        },
        CAPTURE_BYTES);
    return source;
}

TEST(CaptureMemory, AVcdOfAnySizeIsReadInTheSameSmallHeap) {
    EXPECT_LT(measured_heap(read_cycles_vcd), HEAP_BOUND);
}

TEST(CaptureMemory, AVcdMeasuredForAPictureKeepsTheSameSmallHeap) {
    EXPECT_LT(measured_heap(read_cycles_vcd, true), HEAP_BOUND);
}

// The file has no time column, so the sample rate gives the times: four rows at 16 MHz are one
// cycle of 250 ns. A block is 24 bytes, which makes about 262,000 cycles.
TEST(CaptureMemory, ACsvOfAnySizeIsReadInTheSameSmallHeap) {
    const auto open = [] {
        CaptureSource source;
        source.opened = true;
        source.read = repeated(
            "; Samplerate: 16 MHz\nALE,RD#,AD0\n",
            [](std::uint64_t) { return std::string("1,1,1\n0,1,1\n0,0,0\n1,1,1\n"); },
            CAPTURE_BYTES);
        return source;
    };
    EXPECT_LT(measured_heap(open), HEAP_BOUND);
}

TEST(CaptureMemory, ASessionOfAnySizeIsReadInTheSameSmallHeap) {
    const auto open = [] {
        CaptureSource source;
        source.opened = true;
        // The four bytes mark the file as a zip archive. The contents come from open_member, so
        // nothing more is needed here.
        source.read = repeated("PK\x03\x04", nullptr, 4);
        source.open_member = [](const std::string& name) {
            ZipMember member;
            // There is a single sample chunk, and a request for a further one such as logic-1-2 is
            // answered with a failure.
            member.found = name == "version" || name == "metadata" || name == "logic-1-1";
            if (!member.found) member.failure = "no member " + name;
            if (name == "version") member.read = repeated("2", nullptr, 1);
            if (name == "metadata")
                member.read =
                    repeated("[device 1]\nsamplerate=16 MHz\nunitsize=1\nprobe1=ALE\nprobe2=RD#\n",
                             nullptr, 62);
            // ALE bit 0, RD# bit 1: high, low, strobe low, both high.
            if (name == "logic-1-1")
                member.read = repeated(
                    "", [](std::uint64_t) { return std::string("\x03\x02\x00\x03", 4); },
                    CAPTURE_BYTES);
            // The totals given for the small members are their exact lengths, 1 and 62 bytes. A
            // larger one would call the null block, a smaller one could cut the text short.
            return member;
        };
        return source;
    };
    EXPECT_LT(measured_heap(open), HEAP_BOUND);
}

}  // namespace
}  // namespace acbus::testing
