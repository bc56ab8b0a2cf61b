// The check table against the timing table, the names of the device and
// board values, and checks at combinations worked out by hand from the
// formulas: ((factor × TOSC) − offset) + (wait states × 2 × TOSC), each step
// rounded to 24 bits.

#include "design/design_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design/design_values.h"
#include "numbers/parse_number.h"
#include "timings/timing_calculation.h"
#include "timings/timing_table.h"

namespace acbus::testing {
namespace {

Single entry(std::string_view text) {
    return *accept_entry(text);
}

TEST(DesignChecks, NameRowsOfTheTimingTable) {
    for (const DesignCheck& check : design_checks()) {
        SCOPED_TRACE(std::string(check.name));
        EXPECT_FALSE(parameters_of(check).empty());
        for (std::string_view label : parameters_of(check)) EXPECT_GE(parameter_slot(label), 0);
    }
}

TEST(DesignChecks, AreMendedWhereARowCarriesTheWaitFlag) {
    // TAVDV, TRLDV, TQVWH and TWLWH grow with the wait states; TRHDZ, TWHQX,
    // TAVLL, TLLWL, TWHLH, TLLAX, TLHLL, TAVYV and TLLYV do not.
    std::vector<std::string_view> mended;
    for (const DesignCheck& check : design_checks())
        if (mended_by_wait_states(check)) mended.push_back(check.name);
    EXPECT_EQ(mended, (std::vector<std::string_view>{
                          "address access", "chip-enable access", "output enable", "write pulse",
                          "data setup", "address to end of write", "chip select to end of write"}));
}

TEST(DesignValues, AreFoundByTheirNamesAndAliasesWithoutRegardToCase) {
    using enum DesignValue;
    using enum ValueSource;
    struct Case {
        ValueSource source;
        const char* name;
        std::optional<DesignValue> found;
    };
    for (const Case& c : {
             // Every name of the device, each alias as data sheets spell it.
             Case{device, "tACC", tACC},
             Case{device, "TACC", tACC},
             Case{device, "tavqv", tACC},
             Case{device, "tAA", tACC},
             Case{device, "tCE", tCE},
             Case{device, "tELQV", tCE},
             Case{device, "tACS", tCE},
             Case{device, "tOE", tOE},
             Case{device, "tGLQV", tOE},
             Case{device, "tDOE", tOE},
             Case{device, "tDF", tDF},
             Case{device, "tGHQZ", tDF},
             Case{device, "tEHQZ", tDF},
             Case{device, "tOHZ", tDF},
             Case{device, "tHZOE", tDF},
             Case{device, "tWP", tWP},
             Case{device, "tWLWH", tWP},
             Case{device, "tPWE", tWP},
             Case{device, "tDW", tDW},
             Case{device, "tDVWH", tDW},
             Case{device, "tSD", tDW},
             Case{device, "tDH", tDH},
             Case{device, "tWHDX", tDH},
             Case{device, "tHD", tDH},
             Case{device, "tAW", tAW},
             Case{device, "tAVWH", tAW},
             Case{device, "tAS", tAS},
             Case{device, "tAVWL", tAS},
             Case{device, "tSA", tAS},
             Case{device, "tCW", tCW},
             Case{device, "tELWH", tCW},
             Case{device, "tSCE", tCW},
             Case{device, "tWR", tWR},
             Case{device, "tWHAX", tWR},
             Case{device, "tHA", tWR},
             Case{board, "latch", latch},
             Case{board, "decoder", decoder},
             Case{board, "buffer", buffer},
             Case{board, "latch_hold", latch_hold},
             Case{board, "latch_width", latch_width},
             Case{board, "LATCH", latch},
             Case{board, "latch_setup", latch_setup},
             Case{board, "Ready", ready},
             // Each side knows only its own names.
             Case{device, "latch", std::nullopt},
             Case{board, "tACC", std::nullopt},
             Case{device, "tAC", std::nullopt},
             Case{device, "tACC ", std::nullopt},
             Case{board, "latch-setup", std::nullopt},
             Case{device, "", std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(value_named(c.source, c.name), c.found);
    }
}

TEST(DesignValues, NoTwoNamesOfOneSideAreTheSame) {
    for (const ValueName& a : value_names()) {
        std::vector<std::string_view> spellings{a.name};
        for (std::string_view alias : a.aliases)
            if (!alias.empty()) spellings.push_back(alias);
        for (std::string_view spelling : spellings) {
            SCOPED_TRACE(std::string(spelling));
            EXPECT_EQ(value_named(a.source, spelling), a.value);
        }
    }
}

struct Expected {
    std::string_view check;
    double available;
    double required;
    double margin;
    bool passes;
};

void expect_results(const CheckResults& results, const std::vector<Expected>& expected) {
    ASSERT_EQ(results.results().size(), expected.size());
    bool all = true;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const CheckResult& r = results.results()[i];
        SCOPED_TRACE(std::string(expected[i].check));
        EXPECT_EQ(r.check->name, expected[i].check);
        EXPECT_EQ(r.available_ns, expected[i].available);
        EXPECT_EQ(r.required_ns, expected[i].required);
        EXPECT_EQ(r.margin_ns, expected[i].margin);
        EXPECT_EQ(r.passes, expected[i].passes);
        EXPECT_TRUE(r.exact);
        all = all && expected[i].passes;
    }
    EXPECT_EQ(results.all_pass, all);
}

CheckResults checks_of(std::string_view xtal, std::string_view wait, const DesignValues& values) {
    const TimingTable table = computed_timing_table(entry(xtal), entry(wait));
    return run_checks(parameter_rows(table), entry(wait), values);
}

TEST(RunChecks, MakesEveryCheckGivenInTableOrderWithExactMargins) {
    using enum DesignValue;
    // 16 MHz, 0 wait states: TOSC 62.5; TAVDV 132.5, TRLDV 40.5, TRHDZ 62.5,
    // TQVWH 39.5, TWLWH 42.5, TWHQX 37.5, TAVLL 47.5, TLLWL 52.5, TWHLH 52.5,
    // TLLAX 22.5, TLHLL 52.5, TAVYV 50.
    DesignValues values;
    values[tACC] = entry("120");  // 132.5 − 5 − 7.5: a margin of exactly 0
    values[tCE] = entry("110");
    values[tOE] = entry("33");
    values[tDF] = entry("70");
    values[tWP] = entry("40");
    values[tDW] = entry("30");
    values[tDH] = entry("40");
    values[tAW] = entry("130");
    values[tAS] = entry("0");
    values[tCW] = entry("120");
    values[tWR] = entry("5");
    values[latch] = entry("5");
    values[decoder] = entry("10");
    values[buffer] = entry("7.5");
    values[latch_min] = entry("2");
    values[buffer_min] = entry("2.5");
    values[buffer_float] = entry("20");
    values[latch_setup] = entry("10");
    values[latch_hold] = entry("25");
    values[latch_width] = entry("20");
    values[ready] = entry("60");  // not made with 0 wait states
    expect_results(checks_of("16", "0", values),
                   {
                       {"address access", 120, 120, 0, true},
                       {"chip-enable access", 110, 110, 0, true},
                       {"output enable", 33, 33, 0, true},
                       {"output float", 62.5, 70, -7.5, false},
                       {"buffer float", 62.5, 20, 42.5, true},
                       {"write pulse", 42.5, 40, 2.5, true},
                       {"data setup", 32, 30, 2, true},
                       {"data hold", 40, 40, 0, true},
                       {"address to end of write", 137.5, 130, 7.5, true},
                       {"address setup", 95, 0, 95, true},
                       {"chip select to end of write", 127.5, 120, 7.5, true},
                       {"write recovery", 54.5, 5, 49.5, true},
                       {"latch setup", 47.5, 10, 37.5, true},
                       {"latch hold", 22.5, 25, -2.5, false},
                       {"latch enable width", 52.5, 20, 32.5, true},
                   });
    // With one wait state READY is checked too, through the latch and the
    // decoder: TAVYV 50 − 15 = 35, and TAVLL + TLLYV = 47.5 − 7.5 = 40, less
    // 15 is 25. Neither grows with the wait states.
    const CheckResults one = checks_of("16", "1", values);
    ASSERT_EQ(one.count, DESIGN_CHECK_COUNT);
    const CheckResult& address = one.results()[DESIGN_CHECK_COUNT - 2];
    const CheckResult& ale = one.results()[DESIGN_CHECK_COUNT - 1];
    EXPECT_EQ(address.check->name, "READY from address");
    EXPECT_EQ(address.available_ns, 35);
    EXPECT_EQ(address.margin_ns, -25);
    EXPECT_EQ(ale.check->name, "READY from ALE");
    EXPECT_EQ(ale.available_ns, 25);
    EXPECT_EQ(ale.margin_ns, -35);
}

TEST(RunChecks, SeesWhatTheScreensOneDecimalHides) {
    // At 12.2 MHz TOSC is the Single 10743607 / 2^17 and TRLDV = TOSC − 22 is
    // 7860023 / 2^17 = 59.96721649169921875: shown as 60.0, yet 60 ns fails.
    DesignValues values;
    values[DesignValue::tOE] = entry("60");
    expect_results(checks_of("12.2", "0", values),
                   {{"output enable", 59.96721649169921875, 60, -0.03278350830078125, false}});
}

TEST(RunChecks, MakesOnlyTheChecksWhoseValuesAreGiven) {
    DesignValues values;
    values[DesignValue::latch] = entry("5");  // a delay alone makes no check
    EXPECT_EQ(checks_of("16", "0", values).count, 0);
    EXPECT_TRUE(checks_of("16", "0", values).all_pass);
}

TEST(RunChecks, DecidesExactlyWhereBinary64WouldRound) {
    // 132.5 less a latch of the Single nearest 1E-18 (9671407 × 2^−83) is
    // 132.5 again in binary64, which would pass a 132.5 ns part; exactly, it
    // fails by the latch's delay. The 62.5 of TRHDZ against 62.5 passes with
    // nothing to spare.
    DesignValues values;
    values[DesignValue::tACC] = entry("132.5");
    values[DesignValue::latch] = entry("1E-18");
    values[DesignValue::tDF] = entry("62.5");
    const CheckResults results = checks_of("16", "0", values);
    ASSERT_EQ(results.count, 2);
    const CheckResult& access = results.results()[0];
    EXPECT_FALSE(access.exact);
    EXPECT_FALSE(access.passes);
    EXPECT_EQ(access.available_ns, 132.5);  // the nearest binary64
    EXPECT_EQ(access.margin_ns, -std::ldexp(9671407.0, -83));
    EXPECT_TRUE(results.results()[1].passes);
    EXPECT_EQ(results.results()[1].margin_ns, 0);
    EXPECT_FALSE(results.all_pass);
    // The least margin is the failing one, though it rounds to almost 0.
    EXPECT_EQ(least_margin(results.results())->check->name, "address access");
}

TEST(RunChecks, AddsAHoldsShortestDelayExactly) {
    // TWHQX 37.5 at 16 MHz and a buffer of at least the Single nearest 1E-18
    // hold the data that much longer than a 37.5 ns part needs: binary64
    // would see 37.5 again.
    DesignValues values;
    values[DesignValue::tDH] = entry("37.5");
    values[DesignValue::buffer_min] = entry("1E-18");
    const CheckResults results = checks_of("16", "0", values);
    ASSERT_EQ(results.count, 1);
    const CheckResult& hold = results.results()[0];
    EXPECT_EQ(hold.check->name, "data hold");
    EXPECT_FALSE(hold.exact);
    EXPECT_TRUE(hold.passes);
    EXPECT_EQ(hold.available_ns, 37.5);
    EXPECT_EQ(hold.margin_ns, std::ldexp(9671407.0, -83));
}

}  // namespace
}  // namespace acbus::testing
