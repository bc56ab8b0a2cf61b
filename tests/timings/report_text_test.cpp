// The report as text is the report file's text: the same lines, LF in place of
// CR LF, nothing from the end-of-file byte on.

#include <gtest/gtest.h>

#include <string>

#include "numbers/parse_number.h"
#include "timings/report_file.h"
#include "timings/timing_calculation.h"
#include "support/scripted_console.h"

namespace acbus::testing {
namespace {

std::string text_of_file(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::uint8_t byte : bytes) {
        if (byte == 0x1A) break;
        if (byte != '\r') text += static_cast<char>(byte);
    }
    return text;
}

TEST(ReportText, IsTheFileTheDialogueWrites) {
    struct Case {
        const char* xtal;
        const char* wait;
    };
    // Plain values, every rounding step, free-format headings, both overflow
    // forms of the field, and a negative zero.
    for (const Case& c : {Case{"16", "0"}, Case{"12", "1"}, Case{"12.5", "0"}, Case{"-16", ".5"},
                          Case{"1", "0"}, Case{"1E-4", "3"}, Case{"1000", "-1E-9"}}) {
        const RunResult run = run_program(typed(std::string(c.xtal) + "\r" + c.wait + "\r "));
        ASSERT_EQ(run.status, 0) << c.xtal;
        const Single xtal_mhz = *accept_entry(c.xtal);
        const Single wait_states = *accept_entry(c.wait);
        TimingTable table{};
        load_timing_table(table);
        compute_timings(table, compute_tosc(xtal_mhz), wait_states);
        EXPECT_EQ(report_text(xtal_mhz, wait_states, table),
                  text_of_file(run.session.files.files.at("ACBUSREP")))
            << c.xtal << " MHz, " << c.wait << " wait states";
    }
}

}  // namespace
}  // namespace acbus::testing
