// A timing's work as the table and the page show it, for rows of every shape
// (a factor of 1 or more, an offset subtracted, added or none, the wait
// states' extra), against numbers worked out by hand: at 16 MHz TOSC is 62.5;
// at 12 MHz TOSC is 83.33333587646484375, 3 × TOSC rounds a tie to 250 and
// one wait state adds 2 × TOSC = 166.6666717529296875.

#include "timings/timing_work.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "numbers/parse_number.h"
#include "timings/timing_calculation.h"
#include "timings/timing_table.h"

namespace acbus::testing {
namespace {

std::string work_of(std::string_view label, std::string_view xtal, std::string_view wait,
                    MessageCharset charset) {
    const Single xtal_mhz = *accept_entry(xtal);
    const Single wait_states = *accept_entry(wait);
    TimingTable table{};
    load_timing_table(table);
    for (const TimingRow& row : parameter_rows(table))
        if (row.label == label)
            return labelled_timing_work(row, timing_steps(row, compute_tosc(xtal_mhz), wait_states),
                                        charset);
    return "no row " + std::string(label);
}

TEST(TimingWork, ShowsTheFormulaAndTheNumbersOfEachStep) {
    using enum MessageCharset;
    struct Case {
        std::string_view label, xtal, wait;
        MessageCharset charset;
        std::string_view work;
    };
    for (const Case& c : {
             Case{"TAVDV max ", "16", "0", utf8,
                  "TAVDV max = 3·TOSC − 55 + 2·TOSC·n = 187.5 − 55 + 0.0 = 132.5"},
             Case{"TAVDV max ", "16", "0", ascii,
                  "TAVDV max = 3*TOSC - 55 + 2*TOSC*n = 187.5 - 55 + 0.0 = 132.5"},
             // 250 − 55 = 195, and 195 + 166.6666717529296875 rounds to
             // 361.66668701171875.
             Case{"TAVDV max ", "12", "1", utf8,
                  "TAVDV max = 3·TOSC − 55 + 2·TOSC·n = 250.0 − 55 + 166.7 = 361.7"},
             // Half a wait state adds one TOSC: 62.5 − 22 + 62.5.
             Case{"TRLDV max ", "16", ".5", ascii,
                  "TRLDV max = TOSC - 22 + 2*TOSC*n = 62.5 - 22 + 62.5 = 103.0"},
             // A negative offset adds.
             Case{"TLHLL max ", "16", "0", utf8, "TLHLL max = TOSC + 10 = 62.5 + 10 = 72.5"},
             // A negative value keeps its sign's character.
             Case{"TLLYV max ", "16", "0", utf8, "TLLYV max = TOSC − 70 = 62.5 − 70 = −7.5"},
             Case{"TLLYV max ", "16", "0", ascii, "TLLYV max = TOSC - 70 = 62.5 - 70 = -7.5"},
             // No offset and no wait flag: the formula and its value.
             Case{"TCLCL     ", "12", "0", utf8, "TCLCL = 2·TOSC = 166.7"},
             Case{"TRHDZ max ", "16", "3", ascii, "TRHDZ max = TOSC = 62.5"},
             // The period itself comes from the crystal.
             Case{"TOSC      ", "12", "0", utf8, "TOSC = 1000 / XTAL = 83.3"},
             Case{"TLHLH     ", "16", "2", utf8,
                  "TLHLH = 4·TOSC + 2·TOSC·n = 250.0 + 250.0 = 500.0"},
         }) {
        SCOPED_TRACE(std::string(c.label) + " at " + std::string(c.xtal) + " MHz, " +
                     std::string(c.wait));
        EXPECT_EQ(work_of(c.label, c.xtal, c.wait, c.charset), c.work);
    }
}

// The work ends in the value the calculation gives the row, for every row.
TEST(TimingWork, EndsInTheValueOfTheComputedTable) {
    const Single xtal = *accept_entry("12.2");
    const Single wait = *accept_entry("1");
    const TimingTable computed = computed_timing_table(xtal, wait);
    for (const TimingRow& row : parameter_rows(computed)) {
        SCOPED_TRACE(std::string(row.label));
        const TimingSteps steps = timing_steps(row, compute_tosc(xtal), wait);
        EXPECT_EQ(steps.value.pattern(), row.value_ns.pattern());
    }
}

}  // namespace
}  // namespace acbus::testing
