// The heap a batch run takes, counted through the address sanitizer's
// allocation hooks: it does not grow with the lists or the combinations.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "support/command_lines.h"
#include "support/heap_peak.h"
#include "support/scripted_console.h"

namespace acbus::testing {
namespace {

// Standard output that keeps nothing but its length.
struct CountingBuffer : std::streambuf {
    std::uint64_t bytes = 0;
    int overflow(int c) override {
        ++bytes;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize count) override {
        bytes += static_cast<std::uint64_t>(count);
        return count;
    }
};

struct Measured {
    std::int64_t peak = 0;
    int status = -1;
    std::uint64_t out_bytes = 0;
    std::uint64_t err_bytes = 0;
};

// A run whose standard error, too, keeps nothing but its length.
Measured measure_run_with_errors(const std::vector<std::string>& arguments) {
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    Measured measured;
    CountingBuffer out_buffer;
    CountingBuffer err_buffer;
    std::ostream out(&out_buffer);
    std::ostream err(&err_buffer);
    ScriptedSession session;
    measured.peak = peak_heap([&] {
        const CommandLine command = read_command_line(views);
        EXPECT_EQ(command.action, CommandLine::Action::batch) << command.usage_error;
        measured.status = run_without_dialogue(
            command, [&] { return scripted_host(session); }, out, err);
    });
    measured.out_bytes = out_buffer.bytes;
    measured.err_bytes = err_buffer.bytes;
    return measured;
}

Measured measure_run(const std::vector<std::string>& arguments) {
    const Measured measured = measure_run_with_errors(arguments);
    EXPECT_EQ(measured.err_bytes, 0u);
    return measured;
}

// "8,8.01,8.02,...": `count` crystals.
std::string crystals(int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list += (i ? ",8." : "8.") + std::to_string(i);
    return list;
}

constexpr std::int64_t KB = 1024;

TEST(BatchMemory, TheListsAreNotHeldValueByValue) {
    // 20,000 crystals and a million wait states.
    std::string waits = "0-999";
    for (int i = 1; i < 1000; ++i) waits += ",0-999";
    const std::string xtals = crystals(20000);
    CommandLine command;
    const std::int64_t peak = peak_heap([&] {
        command = read_command_line({"-x", xtals, "-w", waits});
    });
    ASSERT_EQ(command.action, CommandLine::Action::batch) << command.usage_error;
    EXPECT_EQ(command.batch.xtal_mhz.count, 20000u);
    EXPECT_EQ(command.batch.wait_states.count, 1000000u);
    EXPECT_LT(peak, 16 * KB);
}

// A thousand combinations need no more heap than two.
TEST(BatchMemory, ARunTakesTheSameHeapForManyCombinationsAsForFew) {
    for (const char* format : {"csv", "json", "report", "table"}) {
        const bool table = std::string_view(format) == "table";
        const Measured few = measure_run({"-x", "8,9", "-w", "0", "--format", format});
        // A table computes every column again for each of its lines: fewer of them.
        const Measured many = measure_run(
            {"-x", crystals(table ? 200 : 100), "-w", table ? "0" : "0-9", "--format", format});
        EXPECT_EQ(few.status, 0);
        EXPECT_EQ(many.status, 0);
        EXPECT_GT(many.out_bytes, 50 * few.out_bytes) << format;
        EXPECT_LT(many.peak - few.peak, 64 * KB)
            << format << ": " << few.peak << " then " << many.peak;
    }
}

// "0,0,...": `count` crystals of 0, each "Division by zero".
std::string zeros(int count) {
    std::string list = "0";
    for (int i = 1; i < count; ++i) list += ",0";
    return list;
}

// "0-999,0-999,...": a thousand wait-state counts `times` over.
std::string thousands(int times) {
    std::string list = "0-999";
    for (int i = 1; i < times; ++i) list += ",0-999";
    return list;
}

const std::string DEVICE = "tACC=150,tCE=150,tOE=60,tDF=50,tWP=100,tDW=50";
// A second memory on the same bus, with a board value of its own.
const std::string SECOND_DEVICE = "sram:tAA=70,tOE=35,tWP=50,tDW=30,decoder=5";

// The checks and the solver's answers are computed twice, before and as they
// are written, as the timings are: none is held, nor the fault of one, nor a
// value of a list, so that many need no more heap than few.
TEST(BatchMemory, ADesignRunTakesTheSameHeapForManyAnswersAsForFew) {
    struct Case {
        const char* what;
        std::vector<std::string> few;
        std::vector<std::string> many;
    };
    const std::vector<Case> cases = {
        {"checks", {"-x", "8,9", "-w", "0"}, {"-x", crystals(100), "-w", "0-9"}},
        {"fewest wait states", {"--solve", "-x", "8,9"}, {"--solve", "-x", crystals(150)}},
        {"fewest wait states of many counts",
         {"--solve", "-x", "16", "-w", "0-15"},
         {"--solve", "-x", "16", "-w", thousands(30)}},
        {"fastest crystal", {"--solve", "-w", "0,1"}, {"--solve", "-w", "0-99"}},
        {"checks at the band's fastest crystal",
         {"-x", "8,9", "-w", "0", "--tolerance", "100ppm"},
         {"-x", crystals(100), "-w", "0-9", "--tolerance", "100ppm"}},
        {"fewest wait states of a band",
         {"--solve", "-x", "8,9", "--tolerance", "0.5%"},
         {"--solve", "-x", crystals(150), "--tolerance", "0.5%"}},
        {"fastest crystal of a band to a bound",
         {"--solve", "-w", "0,1", "--tolerance", "100ppm", "--xtal-max", "40"},
         {"--solve", "-w", "0-99", "--tolerance", "100ppm", "--xtal-max", "40"}},
    };
    // One memory, and two on one bus, whose answers come with the bus's.
    const std::vector<std::vector<std::string>> device_sets = {
        {"--device", DEVICE}, {"--device", DEVICE, "--device", SECOND_DEVICE}};
    for (const Case& c : cases) {
        for (const auto& devices : device_sets)
            for (const char* format : {"table", "csv", "json"}) {
                SCOPED_TRACE(std::string(c.what) + ", " + format + ", " +
                             std::to_string(devices.size() / 2) + " devices");
                const auto run = [&](std::vector<std::string> arguments) {
                    arguments.insert(arguments.end(), devices.begin(), devices.end());
                    for (const char* more : {"--format", format}) arguments.push_back(more);
                    return measure_run(arguments);
                };
                const Measured few = run(c.few);
                const Measured many = run(c.many);
                EXPECT_EQ(few.status, many.status);
                EXPECT_LE(many.status, 1);
                // An answer held would take some 100 bytes, a fault some 70.
                EXPECT_LT(many.peak - few.peak, 4 * KB) << few.peak << " then " << many.peak;
            }
    }
}

TEST(BatchMemory, ADesignRunHoldsNoneOfItsFaults) {
    for (const bool solve : {false, true}) {
        SCOPED_TRACE(solve ? "--solve" : "checks");
        const auto run = [&](int crystals) {
            std::vector<std::string> arguments = {"-x",   zeros(crystals), "--device",
                                                  DEVICE, "--device",      SECOND_DEVICE};
            if (solve)
                arguments.push_back("--solve");
            else
                arguments.insert(arguments.end(), {"-w", "0"});
            return measure_run_with_errors(arguments);
        };
        const Measured few = run(2);
        const Measured many = run(3000);
        EXPECT_EQ(few.status, 3);
        EXPECT_EQ(many.status, 3);
        // "acbus: --xtal 0 --wait 0: Division by zero", "acbus: --xtal 0: ..."
        const std::uint64_t line = solve ? 34 : 43;
        EXPECT_EQ(many.err_bytes, 3000 * line);
        EXPECT_EQ(many.out_bytes, 0u);
        EXPECT_LT(many.peak - few.peak, 4 * KB) << few.peak << " then " << many.peak;
    }
}

}  // namespace
}  // namespace acbus::testing
