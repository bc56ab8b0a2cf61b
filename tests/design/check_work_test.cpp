// A check's work as the table and the page show it, against sums worked out
// by hand: at 16 MHz, 0 wait states TAVDV is 132.5, TRHDZ 62.5, TWHQX 37.5,
// TAVLL 47.5, TLLWL 52.5 and TWLWH 42.5; at 12.2 MHz TRLDV is
// 59.96721649169921875.

#include "design/check_work.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "numbers/parse_number.h"
#include "timings/timing_calculation.h"

namespace acbus::testing {
namespace {

struct Given {
    DesignValue value;
    std::string_view text;
};

// The work of every check made with these values, in table order.
std::vector<std::string> works_of(std::string_view xtal, const std::vector<Given>& given,
                                  MessageCharset charset) {
    DesignValues values;
    for (const Given& g : given) values[g.value] = *accept_entry(g.text);
    const Single wait = *accept_entry("0");
    const TimingTable table = computed_timing_table(*accept_entry(xtal), wait);
    std::vector<std::string> works;
    const CheckResults results = run_checks(parameter_rows(table), wait, values);
    for (const CheckResult& r : results.results()) works.push_back(check_work(r, charset));
    return works;
}

TEST(CheckWork, ShowsEachOperandTheSumAndTheExactMargin) {
    using enum DesignValue;
    using enum MessageCharset;
    struct Case {
        std::string_view what;
        std::string_view xtal;
        std::vector<Given> given;
        MessageCharset charset;
        std::vector<std::string> works;
    };
    const std::vector<Case> cases = {
        {"delays subtracted, a failing margin",
         "16",
         {{tACC, "150"}, {latch, "25"}},
         utf8,
         {"TAVDV max 132.5 − latch 25.0 − buffer 0.0 = 107.5 ≥ tACC 150.0: margin −42.5"}},
        {"the same for a terminal without UTF-8",
         "16",
         {{tACC, "150"}, {latch, "25"}},
         ascii,
         {"TAVDV max 132.5 - latch 25.0 - buffer 0.0 = 107.5 >= tACC 150.0: margin -42.5"}},
        {"three timings added",
         "16",
         {{tAW, "130"}, {latch, "5"}},
         ascii,
         {"TAVLL min 47.5 + TLLWL min 52.5 + TWLWH min 42.5 - latch 5.0 = 137.5 >= tAW 130.0: "
          "margin 7.5"}},
        {"a hold's shortest delay added",
         "16",
         {{tDH, "40"}, {buffer_min, "2.5"}},
         utf8,
         {"TWHQX min 37.5 + buffer_min 2.5 = 40.0 ≥ tDH 40.0: margin 0.0"}},
        {"one operand, no sum",
         "16",
         {{tDF, "70"}},
         utf8,
         {"TRHDZ max 62.5 ≥ tDF 70.0: margin −7.5"}},
        // 59.967... shows as 60.0 and fails a 60 ns part: the margin is the
        // exact one, rounded away from zero.
        {"a failure that the one decimal hides",
         "12.2",
         {{tOE, "60"}},
         ascii,
         {"TRLDV max 60.0 - buffer 0.0 = 60.0 >= tOE 60.0: margin -0.1"}},
        // Each operand half away from zero (0.25 is 0.3), the sum from the
        // exact 132.25 − 10^−30, below 132.25.
        {"the sum rounded from its exact value",
         "16",
         {{tACC, "100"}, {latch, "0.25"}, {buffer, "1E-30"}},
         ascii,
         {"TAVDV max 132.5 - latch 0.3 - buffer 0.0 = 132.2 >= tACC 100.0: margin 32.2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what));
        EXPECT_EQ(works_of(c.xtal, c.given, c.charset), c.works);
    }
}

}  // namespace
}  // namespace acbus::testing
