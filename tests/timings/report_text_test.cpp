// The report as text is the report file's text: the same lines, LF in place of
// CR LF, nothing from the end-of-file byte on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numbers/parse_number.h"
#include "support/scripted_console.h"
#include "timings/report_file.h"
#include "timings/timing_calculation.h"

namespace acbus::testing {
namespace {

// Rebuilds the text that a report file stands for, so that it can be compared with a plain string.
// It drops every CR, not just one before an LF: the bytes of "A\r\nB\r\n", then 0x1A and "C", give
// "A\nB\n".
std::string text_of_file(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::uint8_t byte : bytes) {
        // The test comes before the append, so the end-of-file byte is left out along with
        // whatever follows it. Bytes without an 0x1A are read to their end.
        if (byte == 0x1A) break;
        if (byte != '\r') text += static_cast<char>(byte);
    }
    return text;
}

// The report as it is printed: the label's 10 characters, the value in
// "###.#", " nS   " and the description.
const std::string REPORT_16_MHZ_0_WAIT_STATES = R"(8XC196KC AC TIMINGS
 
XTAL FREQ  16   MHz
WAIT STATES 0 
 
TOSC       62.5 nS   XTAL Cycle Time
TCLCL     125.0 nS   CLKOUT Cycle Time ( Equals One Wait State )
TAVYV max  50.0 nS   Address Valid to READY Setup
TLLYV max  -7.5 nS   ALE Low to READY Setup
TCLYX max  32.5 nS   READY Hold After CLKOUT Low
TLLYX min  47.5 nS   READY Hold After ALE Low
TLLYX max  85.0 nS   READY Hold After ALE Low
TAVGV max  50.0 nS   Address Valid To BUSWIDTH Setup
TLLGV max   2.5 nS   ALE Low to BUSWIDTH Setup
TAVDV max 132.5 nS   Address Valid To Input Data Valid
TRLDV max  40.5 nS   RD# Active To Input Data Valid
TCLDV max  12.5 nS   CLKOUT Low To Input Data Valid
TRHDZ max  62.5 nS   End Of RD# To Input Data Float
TLHLH     250.0 nS   ALE Cycle Time
TLHLL min  52.5 nS   ALE High Period
TLHLL max  72.5 nS   ALE High Period
TAVLL min  47.5 nS   Address Setup To ALE Falling Edge
TLLAX min  22.5 nS   Address Hold After ALE Falling Edge
TLLRL min  32.5 nS   ALE Falling Edge To RD# Falling Edge
TRLRH min  57.5 nS   RD# Low Period
TRHLH min  62.5 nS   RD# Rising Edge To ALE Rising Edge
TRHLH max  87.5 nS   RD# Rising Edge To ALE Rising Edge
TLLWL min  52.5 nS   ALE Falling Edge To WR# Falling Edge
TQVWH min  39.5 nS   Data Stable To WR# Rising Edge
TWLWH min  42.5 nS   WR# Low Period
TWHQX min  37.5 nS   Data Hold After WR# Rising Edge
TWHLH min  52.5 nS   WR# Rising Edge To ALE Rising Edge
TWHLH max  77.5 nS   WR# Rising Edge To ALE Rising Edge
TWHBX min  52.5 nS   BHE#,INST, After WR# Rising Edge
TWHAX min  32.5 nS   AD8-15 HOLD After WR# Rising
TRHBX min  52.5 nS   BHE#,INST, After RD# Rising Edge
TRHAX min  32.5 nS   AD8-15 HOLD After RD# Rising
)";

// Cuts the text at each LF and leaves the LF out. An empty line is kept as an empty string, but
// text after the last LF is dropped: "a\n\nb" gives "a" and "".
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

TEST(ReportText, IsTheTextOfTheReport) {
    const RunResult run = run_program(typed("16\r0\r "));
    // A failed run has to end the test here, because the next step looks the report up by name.
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(text_of_file(run.session.files.files.at("ACBUSREP")), REPORT_16_MHZ_0_WAIT_STATES);
    TimingTable table{};
    // The rows must be loaded before the calculation, which works from their factors and offsets.
    load_timing_table(table);
    compute_timings(table, compute_tosc(single_from_integer(16)), single_from_integer(0));
    EXPECT_EQ(report_text(single_from_integer(16), single_from_integer(0), table),
              REPORT_16_MHZ_0_WAIT_STATES);

    // A negative frequency and a fraction of a wait state: the headings in
    // free format, and the "%" of a value too wide for its field.
    const RunResult negative = run_program(typed("-16\r.5\r "));
    ASSERT_EQ(negative.status, 0);
    const std::vector<std::string> lines =
        lines_of(text_of_file(negative.session.files.files.at("ACBUSREP")));
    // Five heading lines and 32 timing rows. The check has to stop the test when it fails, since
    // the lines below are reached by index.
    ASSERT_EQ(lines.size(), 37u);
    EXPECT_EQ(lines[2], "XTAL FREQ -16   MHz");
    EXPECT_EQ(lines[3], "WAIT STATES .5 ");
    // 1000 / -16 is -62.5, whose five characters just fill the field.
    EXPECT_EQ(lines[5], "TOSC      -62.5 nS   XTAL Cycle Time");
    // -62.5 - 70 is -132.5, six characters for a field of five, so the "%" goes in front and the
    // rest of the line moves right.
    EXPECT_EQ(lines[8], "TLLYV max %-132.5 nS   ALE Low to READY Setup");
    // 3 × -62.5 - 55 is -242.5, and half a wait state adds 2 × -62.5 × 0.5 = -62.5, which makes
    // -305.0.
    EXPECT_EQ(lines[14], "TAVDV max %-305.0 nS   Address Valid To Input Data Valid");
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
        // The same spelling goes to the program as keys and to accept_entry below, so both reports
        // start from the same digits.
        const RunResult run = run_program(typed(std::string(c.xtal) + "\r" + c.wait + "\r "));
        ASSERT_EQ(run.status, 0) << c.xtal;
        // The result is used without a check, so each spelling in the list must be one that
        // accept_entry takes.
        const Single xtal_mhz = *accept_entry(c.xtal);
        const Single wait_states = *accept_entry(c.wait);
        // A new table for each case keeps the values of one case out of the next.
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
