// --tolerance and --xtal-max read exactly: the tolerance as the fraction its
// decimal and unit give, the bound as a whole number of kHz.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "batch/command_line/command_line.h"
#include "support/command_lines.h"

namespace acbus::testing {
namespace {

using Action = CommandLine::Action;

// The other arguments make a complete design check that is accepted as it stands, so a refusal can
// come from the tolerance alone.
CommandLine with_tolerance(std::string_view value) {
    return read_command_line({"-x", "16", "-w", "0", "--device", "tACC=100", "--tolerance", value});
}

TEST(CrystalOptions, AToleranceReadsAsItsExactFraction) {
    // The fraction isn't reduced. Each decimal that counts multiplies the unit's whole by ten: 0.5
    // % has one, so it is 5 of 1000. In 0.0500% the last two zeros drop out, leaving 5 of 10000.
    struct Row {
        const char* text;
        std::uint64_t parts;
        // Twelve decimals in ppm give 10^6 times 10^12, or 10^18, which still fits 64 bits.
        std::uint64_t whole;
    };
    const Row rows[] = {
        {"100ppm", 100, 1000000},
        {" 0.5 % ", 5, 1000},
        {"100 PPM", 100, 1000000},
        {"0.0500%", 5, 10000},
        {"+007ppm", 7, 1000000},
        {"99.9999%", 999999, 1000000},
        {"999999.999999999999ppm", 999999999999999999u, 1000000000000000000u},
        {".000000000001ppm", 1, 1000000000000000000u},
        {"0ppm", 0, 1000000},
        {"-0%", 0, 100},
    };
    for (const Row& row : rows) {
        const CommandLine command = with_tolerance(row.text);
        ASSERT_EQ(command.action, Action::batch) << row.text << ": " << command.usage_error;
        const CrystalTolerance& t = command.batch.design.search.tolerance;
        EXPECT_EQ(t.parts, row.parts) << row.text;
        EXPECT_EQ(t.whole, row.whole) << row.text;
    }
}

TEST(CrystalOptions, TheBoundReadsAsWholeKhz) {
    struct Row {
        const char* text;
        // A million MHz is 10^9 kHz, which fits a 32-bit int.
        int khz;
    };
    const Row rows[] = {
        {"50", 50000},           {" 0.001 ", 1},   {"24.5000", 24500},
        {"1000000", 1000000000}, {"007.25", 7250},
    };
    for (const Row& row : rows) {
        // --solve lets the crystal be left out, so --xtal-max has something to bound.
        const CommandLine command = read_command_line(
            {"--solve", "-w", "0", "--device", "tACC=100", "--xtal-max", row.text});
        ASSERT_EQ(command.action, Action::batch) << row.text << ": " << command.usage_error;
        EXPECT_EQ(command.batch.design.search.fastest_khz, row.khz) << row.text;
    }
    // Without --xtal-max the search has the program's own bound, not zero or none.
    EXPECT_EQ(read_command_line({"--solve", "-w", "0", "--device", "tACC=100"})
                  .batch.design.search.fastest_khz,
              FASTEST_CRYSTAL_KHZ);
}

}  // namespace
}  // namespace acbus::testing
