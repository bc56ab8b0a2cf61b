// The fewest wait states and the fastest crystal for devices worked out by
// hand from the formulas, each step rounded to 24 bits, and the fastest
// crystal's bound held to the timing calculation itself on both sides.

#include "design/design_solver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/runtime_error.h"
#include "design/crystal_band.h"
#include "design/design_checks.h"
#include "numbers/binary64.h"
#include "numbers/parse_number.h"
#include "timings/timing_calculation.h"
#include "timings/timing_table.h"

namespace acbus::testing {
namespace {

using enum DesignValue;

// Dereferences the result of accept_entry unchecked, so `text` must be a spelling that it accepts.
// Expected counts go through it too, so ".5" as an expected answer is the same Single as ".5" in a
// list of counts.
Single entry(std::string_view text) {
    return *accept_entry(text);
}

// A value that is not listed stays ungiven, and a check whose device value is not given is not
// made, so each list also picks the checks that can decide. Board values such as `ready` and
// `decoder` go in the same way as the device's own. A value listed twice would keep the later
// text.
DesignValues device(std::initializer_list<std::pair<DesignValue, const char*>> given) {
    DesignValues values;
    for (auto [value, text] : given) values[value] = entry(text);
    return values;
}

std::vector<Single> zero_to_fifteen() {
    std::vector<Single> counts;
    for (int n = 0; n <= MOST_WAIT_STATES; ++n) counts.push_back(single_from_integer(n));
    return counts;
}

TEST(FewestWaitStates, AnswersTheFirstCountThatPassesOrTheCheckThatStopsIt) {
    // At 16 MHz TAVDV is 132.5 + 125 n, TAVYV 50 and TRHDZ 62.5; at 24 MHz
    // TOSC is 41.66666793823242 and 3 TOSC rounds to 125, so TAVDV is 70.
    struct Case {
        const char* what;
        const char* xtal;
        DesignValues values;
        std::vector<Single> counts;
        // Empty where no count given passes. `check` and `margin` are filled in either way: with
        // an answer they are the least margin at that count, without one the check that fails at
        // the largest count given.
        std::optional<int> wait_states;
        std::string_view check;
        double margin;
    };
    const std::vector<Single> all = zero_to_fifteen();
    const auto n = [](int count) { return single_from_integer(count); };
    // How the first cases come out: for 250 ns, TAVDV is 132.5 at 0 wait states and fails by
    // 117.5, and 257.5 at 1, which leaves 7.5. For 70 ns at 24 MHz it is 125 − 55 = 70, and a
    // margin of 0 passes. With tOE 160 added, one wait state leaves TRLDV 165.5 − 160 = 5.5, less
    // than the 7.5 of the address access, so the output enable is reported.
    for (const Case& c : {
             Case{"250 ns needs one", "16", device({{tACC, "250"}}), all, 1, "address access", 7.5},
             Case{"70 ns at 24 MHz: none, nothing to spare", "24", device({{tACC, "70"}}), all, 0,
                  "address access", 0},
             Case{"the counts given, in any order",
                  "16",
                  device({{tACC, "250"}}),
                  {n(3), n(1), n(2)},
                  1,
                  "address access",
                  7.5},
             Case{"only 2 and 3 given",
                  "16",
                  device({{tACC, "250"}}),
                  {n(3), n(2)},
                  2,
                  "address access",
                  132.5},
             Case{"the least margin decides", "16", device({{tACC, "250"}, {tOE, "160"}}), all, 1,
                  "output enable", 40.5 + 125 - 160},
             Case{"TRHDZ does not grow", "16", device({{tACC, "250"}, {tDF, "70"}}), all,
                  std::nullopt, "output float", -7.5},
             Case{"15 is not enough", "16", device({{tACC, "5000"}}), all, std::nullopt,
                  "address access", 132.5 + 15 * 125 - 5000},
             Case{"READY, checked from one wait state on, fails", "16",
                  device({{tACC, "250"}, {ready, "60"}}), all, std::nullopt, "READY from ALE",
                  40 - 60},
             Case{"READY is no matter without wait states", "16",
                  device({{tACC, "100"}, {ready, "60"}}), all, 0, "address access", 32.5},
             Case{"a count below 0 tried first; READY only from 1 on",
                  "16",
                  device({{tACC, "100"}, {ready, "60"}}),
                  {n(1), n(-1), n(0)},
                  0,
                  "address access",
                  32.5},
             Case{"only counts above 0: READY fails at each",
                  "16",
                  device({{tACC, "100"}, {ready, "60"}}),
                  {n(2), n(1)},
                  std::nullopt,
                  "READY from ALE",
                  40 - 60},
         }) {
        SCOPED_TRACE(c.what);
        // The counts go in as the case lists them. {3, 1, 2} must still answer 1, so the answer is
        // the smallest count that passes and not the first one met.
        const FewestWaitStates answer =
            fewest_wait_states(entry(c.xtal), counts_in(c.counts), c.values);
        if (c.wait_states)
            EXPECT_EQ(answer.wait_states, single_from_integer(*c.wait_states));
        else
            EXPECT_EQ(answer.wait_states, std::nullopt);
        // Stops the test here if there is no deciding check, since the next lines dereference it.
        // It is required even where no count passes.
        ASSERT_TRUE(answer.deciding);
        EXPECT_EQ(answer.deciding->check->name, c.check);
        // Compared with == and no tolerance: the margins here are multiples of 0.5, which a double
        // holds exactly.
        EXPECT_EQ(answer.deciding->margin_ns, c.margin);
    }
}

// The counts searched as they come, never sorted or held: repeats, counts of
// 0 or less, fractions and long lists.
TEST(FewestWaitStates, SearchesAnyListOfCounts) {
    // At 16 MHz TAVDV = 132.5 + 125 n exactly for these n: 7.5 at -1,
    // -117.5 at -2, 163.75 at 0.25, 195 at 0.5, 1007.5 at 7.
    const auto list = [](std::initializer_list<const char*> texts) {
        std::vector<Single> counts;
        for (const char* text : texts) counts.push_back(entry(text));
        return counts;
    };
    // 7 is met first after 992 larger counts and again on the way up. It leaves 1007.5 − 1000 =
    // 7.5, while 6 gives 882.5 and fails, so neither the length nor the repeats may change the
    // answer.
    std::vector<Single> thousand;  // 999 down to 0, then 0 to 999 again
    for (int i = 999; i >= 0; --i) thousand.push_back(single_from_integer(i));
    for (int i = 0; i <= 999; ++i) thousand.push_back(single_from_integer(i));
    struct Case {
        const char* what;
        const char* tacc;
        std::vector<Single> counts;
        std::optional<const char*> wait_states;
        double margin;
    };
    // Two cases traced: with tACC 5, −1 gives 7.5 and passes by 2.5 while −2 gives −117.5 and
    // fails, so −1 is the fewest although 0 passes too. With tACC 190, .5 gives 195 and passes by
    // 5, .25 gives 163.75 and fails, and .75 and 1 pass but are larger.
    for (const Case& c : {
             Case{"below 0: 0 is the first to pass", "100", list({"-3", "-1", "0", "-2"}), "0",
                  32.5},
             Case{"below 0: -1 passes", "5", list({"0", "-2", "-3", "-1", "-2"}), "-1", 2.5},
             Case{"below 0 none, then 1", "250", list({"-1", "-2", "1", "2"}), "1", 7.5},
             Case{"fractions", "190", list({"1", ".75", ".5", ".25", "0", ".5"}), ".5", 5},
             Case{"a quarter fails", "190", list({".25", "-1"}), std::nullopt, 163.75 - 190},
             Case{"two thousand counts", "1000", thousand, "7", 7.5},
             Case{"one count, repeated", "250", list({"2", "2", "2"}), "2", 132.5 + 250 - 250},
         }) {
        SCOPED_TRACE(c.what);
        const FewestWaitStates answer =
            fewest_wait_states(entry("16"), counts_in(c.counts), device({{tACC, c.tacc}}));
        if (c.wait_states)
            EXPECT_EQ(answer.wait_states, entry(*c.wait_states));
        else
            EXPECT_EQ(answer.wait_states, std::nullopt);
        ASSERT_TRUE(answer.deciding);
        EXPECT_EQ(answer.deciding->check->name, "address access");
        EXPECT_EQ(answer.deciding->margin_ns, c.margin);
    }
}

// TAVDV at a crystal of `khz` kHz, by the program's own calculation.
Single tavdv_at(int khz, Single wait_states) {
    // Goes through the full table and not through the solver, so the bound found by the solver is
    // held against a separate calculation.
    const TimingTable table = computed_timing_table(crystal_of_khz(khz), wait_states);
    // The slot is used as an index without a check, so the label has to be one that parameter_slot
    // knows.
    return table[parameter_slot("TAVDV max ")].value_ns;
}

TEST(FastestCrystal, PassesAtTheCrystalGivenAndFailsOneKilohertzAbove) {
    struct Case {
        const char* tacc;
        int wait_states;
        int khz;
        double margin;  // TAVDV − tACC there
    };
    // TAVDV = 3 TOSC − 55 + 2 TOSC n ≥ tACC, with TOSC = 1000 / (k / 1000):
    // 150 ns at 0 wait states allows 14.634 MHz (TAVDV 150.00204467773438,
    // at 14.635 149.988037109375), at one 24.390 MHz (150.00205993652344,
    // then 149.99362182617188); 70 ns allows 24 MHz exactly (TAVDV 70) and
    // 40 MHz with one wait state.
    for (const Case& c : {
             // The margins are written as fractions over powers of two because the comparison is
             // exact: 67 / 32768 is 0.00204467773438, what TAVDV has beyond 150 at 14.634 MHz. At
             // 40 MHz TOSC is 25, and 75 − 55 + 50 is 70 with nothing to spare.
             Case{"150", 0, 14634, 67.0 / 32768},
             Case{"150", 1, 24390, 135.0 / 65536},
             Case{"70", 0, 24000, 0},
             Case{"70", 1, 40000, 0},
         }) {
        SCOPED_TRACE(std::string(c.tacc) + " ns, " + std::to_string(c.wait_states));
        const Single wait = single_from_integer(c.wait_states);
        const FastestCrystal answer = fastest_crystal(wait, device({{tACC, c.tacc}}));
        ASSERT_EQ(answer.khz, c.khz);
        ASSERT_TRUE(answer.binding);
        EXPECT_EQ(answer.binding->check->name, "address access");
        EXPECT_EQ(answer.binding->margin_ns, c.margin);
        EXPECT_EQ(answer.binding->passes, true);
        const Single tacc = entry(c.tacc);
        // Not less, rather than greater: in the two 70 ns cases TAVDV equals tACC at the bound and
        // still passes. One kilohertz above, it must be strictly less, which shows that the answer
        // is the fastest crystal and not merely one that passes.
        EXPECT_NE(compare(tavdv_at(c.khz, wait), tacc), Ordering::less);
        EXPECT_EQ(compare(tavdv_at(c.khz + 1, wait), tacc), Ordering::less);
    }
}

TEST(FastestCrystal, ReachesBothEndsOfTheSearch) {
    // TRHDZ = TOSC is 1 at 1000 MHz, which a float time of 0 allows.
    const FastestCrystal fastest = fastest_crystal(SINGLE_ZERO, device({{tDF, "0"}}));
    EXPECT_EQ(fastest.khz, FASTEST_CRYSTAL_KHZ);
    EXPECT_EQ(fastest.binding->margin_ns, 1);
    // At 0.001 MHz (the Single 0.001 is a little above it) TOSC is
    // 999999.9375 and TAVDV 2999944.75, far short of 10 ms.
    const FastestCrystal none = fastest_crystal(SINGLE_ZERO, device({{tACC, "1E7"}}));
    EXPECT_EQ(none.khz, std::nullopt);
    ASSERT_TRUE(none.binding);
    EXPECT_EQ(none.binding->check->name, "address access");
    EXPECT_EQ(none.binding->margin_ns, -7000055.25);
    EXPECT_FALSE(none.binding->passes);
}

// The bus's fastest crystal from each device's answer is the one the search
// over all the devices' checks finds: the slower device's, its check and what
// stops a faster crystal, the device of each, at the bound and with none.
TEST(FastestCrystal, TheBusTakesTheSlowestOfItsDevicesAnswers) {
    const auto on_bus = [](std::vector<DesignValues> values) {
        std::vector<DesignDevice> devices;
        for (const DesignValues& v : values) devices.push_back({"device", v});
        return devices;
    };
    // The tolerance is 100 / 1000000, or 100 ppm, so under this search the checks have to hold at
    // the fastest crystal of the band and not just at the nominal one.
    const CrystalSearch band{{100, 1000000}, FASTEST_CRYSTAL_KHZ};
    // The third bus is a tie: both devices pass up to the end of the search with equal margins, so
    // both ways must name the same one. In the fourth the 1E7 part allows no crystal at any count
    // tried: even 2 wait states at 0.001 MHz give only about 6999944.5 ns. The bus then has none,
    // although the 70 ns part has one.
    const std::vector<std::vector<DesignDevice>> buses = {
        on_bus({device({{tACC, "150"}, {tOE, "60"}, {tDF, "50"}}),
                device({{tACC, "70"}, {tWP, "50"}, {decoder, "8"}})}),
        on_bus({device({{tWP, "50"}}), device({{tACC, "150"}})}),
        on_bus({device({{tDF, "0"}}), device({{tDF, "0"}})}),
        on_bus({device({{tACC, "70"}}), device({{tACC, "1E7"}})}),
    };
    for (const CrystalSearch& search : {CrystalSearch{}, band})
        for (const std::vector<DesignDevice>& devices : buses)
            for (int wait = 0; wait <= 2; ++wait) {
                const Single wait_states = single_from_integer(wait);
                std::vector<FastestCrystal> each;
                // Each device is solved from a span of one, so its answer knows nothing of the
                // others; putting the answers together is left to bus_fastest_crystal.
                for (std::size_t d = 0; d < devices.size(); ++d)
                    each.push_back(
                        fastest_crystal(wait_states, std::span(devices).subspan(d, 1), search));
                const FastestCrystal searched = fastest_crystal(wait_states, devices, search);
                const FastestCrystal taken =
                    bus_fastest_crystal(wait_states, devices, each, search);
                SCOPED_TRACE(std::to_string(wait) + " wait states");
                EXPECT_EQ(taken.khz, searched.khz);
                EXPECT_EQ(taken.at_crystal_limit, searched.at_crystal_limit);
                // Both sides must agree on whether there is a binding check before either is
                // dereferenced. The same order is kept for `limited_by` below.
                ASSERT_EQ(taken.binding.has_value(), searched.binding.has_value());
                if (taken.binding) {
                    EXPECT_EQ(taken.binding->check, searched.binding->check);
                    EXPECT_EQ(taken.binding->margin_ns, searched.binding->margin_ns);
                    EXPECT_EQ(taken.binding_device, searched.binding_device);
                }
                ASSERT_EQ(taken.limited_by.has_value(), searched.limited_by.has_value());
                if (taken.limited_by) {
                    EXPECT_EQ(taken.limited_by->check, searched.limited_by->check);
                    EXPECT_EQ(taken.limited_by_device, searched.limited_by_device);
                }
            }
}

// The solver computes only the rows its checks read: every operand must be
// the bits the whole calculation gives, and every result the same.
TEST(Solver, ChecksOnTheValuesOfTheWholeCalculation) {
    // Gives values for reading, writing and READY, so that many rows of the table are read, while
    // `eprom` below needs just two checks. READY is not checked at 0 wait states, so the number of
    // checks made changes with `wait`.
    const DesignValues sram = device({{tACC, "70"},
                                      {tCE, "70"},
                                      {tOE, "35"},
                                      {tDF, "25"},
                                      {tWP, "50"},
                                      {tDW, "30"},
                                      {tDH, "0"},
                                      {tAW, "60"},
                                      {tAS, "0"},
                                      {tCW, "60"},
                                      {tWR, "0"},
                                      {ready, "20"},
                                      {latch, "10"},
                                      {decoder, "10"},
                                      {buffer, "8"}});
    const DesignValues eprom = device({{tACC, "150"}, {tOE, "60"}});
    for (const CrystalTolerance band : {CrystalTolerance{}, CrystalTolerance{100, 1000000}})
        for (const char* xtal : {"0.001", "3.5", "12", "16", "20.001", "33.333", "1E20", "-16"})
            for (const char* wait : {"0", "1", "3", "0.5", "-2", "1000"})
                for (const DesignValues* values : {&sram, &eprom}) {
                    const std::string what = std::string(xtal) + " MHz, " + wait + " wait";
                    // The band is applied here by hand before the whole calculation, while
                    // checks_at gets the nominal crystal and the band and has to arrive at the
                    // same fastest crystal itself.
                    const TimingTable whole =
                        computed_timing_table(fastest_of_band(entry(xtal), band), entry(wait));
                    const CheckResults expected =
                        run_checks(parameter_rows(whole), entry(wait), *values);
                    const CheckResults got = checks_at(entry(xtal), entry(wait), *values, band);
                    // An assertion, since the loop below indexes both lists with the count of one.
                    ASSERT_EQ(got.count, expected.count) << what;
                    EXPECT_EQ(got.all_pass, expected.all_pass) << what;
                    for (int c = 0; c < got.count; ++c) {
                        const CheckResult& g = got.made[c];
                        const CheckResult& e = expected.made[c];
                        EXPECT_EQ(g.check, e.check) << what;
                        for (std::size_t p = 0; p < g.timings.size(); ++p)
                            EXPECT_EQ(g.timings[p].pattern(), e.timings[p].pattern()) << what;
                        // Compared apart from the margin: the verdict is exact, while margin_ns is
                        // a double and may be rounded.
                        EXPECT_EQ(g.passes, e.passes) << what;
                        EXPECT_EQ(g.margin_ns, e.margin_ns) << what;
                    }
                }
}

TEST(Solver, RaisesTheFaultsOfTheCalculation) {
    const DesignValues values = device({{tACC, "150"}});
    const std::vector<Single> counts = zero_to_fifteen();
    try {
        // TOSC is 1000 divided by the crystal, so 0 has to raise the division fault. The result is
        // dropped; the line after the call is reached only if nothing was raised.
        fewest_wait_states(SINGLE_ZERO, counts_in(counts), values);
        ADD_FAILURE() << "a crystal of 0 computed";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.code(), ERROR_DIVISION_BY_ZERO);
    }
    try {
        // The wait states add 2 × TOSC × 1E38, about 2E44 at the slowest crystal, which is beyond
        // the range of a Single. The search must pass the fault on and not take it for a crystal
        // that fails.
        fastest_crystal(entry("1E38"), values);
        ADD_FAILURE() << "1E38 wait states computed";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.code(), ERROR_OVERFLOW);
    }
    // A check that reads no row with wait states still meets the fault of
    // one that has them.
    try {
        fastest_crystal(entry("1E38"), device({{tDF, "50"}}));
        ADD_FAILURE() << "1E38 wait states computed without a row that has them";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.code(), ERROR_OVERFLOW);
    }
}

}  // namespace
}  // namespace acbus::testing
