// The design checks as drawn: each under the cycle that holds its timings,
// from the edge its first timing is measured from, with the times and the
// margin of the check; worked out by hand at 16 MHz and 0 wait states (TOSC
// 62.5 ns, TAVDV max 132.5, TWLWH min 42.5, TAVLL min 47.5, TLLAX min 22.5).

#include "pictures/check_pictures.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "design/design_solver.h"
#include "numbers/binary64.h"
#include "pictures/timing_picture.h"
#include "timings/timing_calculation.h"

namespace acbus::testing {
namespace {

Single whole(int value) {
    return single_from_integer(value);
}

std::map<std::string, CheckPicture> pictures_at_16_mhz(const DesignValues& values,
                                                       int wait_states = 0) {
    const TimingTable table = computed_timing_table(whole(16), whole(wait_states));
    const CheckResults results = checks_at(whole(16), whole(wait_states), values);
    std::map<std::string, CheckPicture> found;
    for (const CheckPicture& p : check_pictures(results, bus_cycles(table, whole(wait_states))))
        found.emplace(p.name, p);
    return found;
}

TEST(CheckPictures, EachCheckStandsUnderTheCycleOfItsTimingsFromItsFirstEdge) {
    DesignValues values;
    values[DesignValue::tACC] = whole(100);
    values[DesignValue::tWP] = whole(50);
    values[DesignValue::tAS] = whole(0);
    values[DesignValue::latch] = whole(10);
    values[DesignValue::buffer] = whole(5);
    values[DesignValue::latch_hold] = whole(20);
    const auto found = pictures_at_16_mhz(values);
    ASSERT_EQ(found.size(), 4u);

    const CheckPicture& access = found.at("address access");
    EXPECT_EQ(access.cycle, CycleKind::read);
    EXPECT_EQ(access.start_ns, 0);          // the address is valid from ALE's rise
    EXPECT_EQ(access.available_ns, 117.5);  // 132.5 - 10 - 5
    EXPECT_EQ(access.required_ns, 100);
    EXPECT_TRUE(access.passes);
    EXPECT_EQ(access.margin_exact, "17.5");
    EXPECT_EQ(access.available_label, "TAVDV max - latch - buffer 117.5 ns");
    EXPECT_EQ(access.required_label, "tACC 100.0 ns");
    EXPECT_EQ(access.margin_label, "margin 17.5 ns");

    // WR# falls at 2 TOSC; a pulse of 42.5 ns is 7.5 ns short of 50.
    const CheckPicture& pulse = found.at("write pulse");
    EXPECT_EQ(pulse.cycle, CycleKind::write);
    EXPECT_EQ(pulse.start_ns, 125);
    EXPECT_FALSE(pulse.passes);
    EXPECT_EQ(pulse.margin_exact, "-7.5");
    EXPECT_EQ(pulse.margin_label, "margin -7.5 ns");

    // TAVLL + TLLWL is only in the write cycle, from where the address is
    // valid, TAVLL before ALE falls: 62.5 - 47.5, so that the sum ends where
    // WR# may fall first, TLLWL after ALE's fall (115).
    const CheckPicture& setup = found.at("address setup");
    EXPECT_EQ(setup.cycle, CycleKind::write);
    EXPECT_EQ(setup.start_ns, 15);
    EXPECT_EQ(setup.available_ns, 90);  // 47.5 + 52.5 - 10
    EXPECT_EQ(setup.required_label, "tAS 0.0 ns");

    // TLLAX is in both cycles: the first, from ALE's fall.
    const CheckPicture& hold = found.at("latch hold");
    EXPECT_EQ(hold.cycle, CycleKind::read);
    EXPECT_EQ(hold.start_ns, 62.5);
    EXPECT_EQ(hold.available_ns, 22.5);
    EXPECT_EQ(hold.required_name, "latch_hold");
    EXPECT_EQ(hold.margin_label, "margin 2.5 ns");
}

TEST(CheckPictures, BoardDelaysAddedToAHoldAndReadysTwoPathsAreDrawn) {
    // One wait state: RD# and WR# rise at 3 TOSC + 2 TOSC = 312.5 ns; TWHQX
    // 37.5, TWHLH min 52.5, TRHDZ 62.5, TAVYV 50, TAVLL + TLLYV 47.5 - 7.5.
    DesignValues values;
    values[DesignValue::tDH] = whole(30);
    values[DesignValue::tWR] = whole(50);
    values[DesignValue::latch] = whole(5);
    values[DesignValue::decoder] = whole(10);
    values[DesignValue::latch_min] = whole(2);
    values[DesignValue::buffer_min] = whole(3);
    values[DesignValue::buffer_float] = whole(20);
    values[DesignValue::ready] = whole(20);
    const auto found = pictures_at_16_mhz(values, 1);
    ASSERT_EQ(found.size(), 5u);

    struct Drawn {
        const char* check;
        CycleKind cycle;
        double start_ns;
        double available_ns;
        const char* available_label;
        const char* required_label;
        const char* margin_label;
    };
    for (const Drawn& d : {
             Drawn{"buffer float", CycleKind::read, 312.5, 62.5, "TRHDZ max 62.5 ns",
                   "buffer_float 20.0 ns", "margin 42.5 ns"},
             Drawn{"data hold", CycleKind::write, 312.5, 40.5, "TWHQX min + buffer_min 40.5 ns",
                   "tDH 30.0 ns", "margin 10.5 ns"},
             Drawn{"write recovery", CycleKind::write, 312.5, 54.5, "TWHLH min + latch_min 54.5 ns",
                   "tWR 50.0 ns", "margin 4.5 ns"},
             Drawn{"READY from address", CycleKind::read, 0, 35,
                   "TAVYV max - latch - decoder 35.0 ns", "ready 20.0 ns", "margin 15.0 ns"},
             Drawn{"READY from ALE", CycleKind::read, 15, 25,  // from TAVLL before ALE's fall
                   "TAVLL min + TLLYV max - latch - decoder 25.0 ns", "ready 20.0 ns",
                   "margin 5.0 ns"},
         }) {
        SCOPED_TRACE(d.check);
        const CheckPicture& p = found.at(d.check);
        EXPECT_EQ(p.cycle, d.cycle);
        EXPECT_EQ(p.start_ns, d.start_ns);
        EXPECT_EQ(p.available_ns, d.available_ns);
        EXPECT_TRUE(p.passes);
        EXPECT_EQ(p.available_label, d.available_label);
        EXPECT_EQ(p.required_label, d.required_label);
        EXPECT_EQ(p.margin_label, d.margin_label);
    }
}

TEST(CheckPictures, ThePlotRunsAroundTheCrystalAndTheFastestOne) {
    DesignValues values;
    values[DesignValue::tACC] = whole(100);
    const CheckResults results = checks_at(whole(16), whole(0), values);
    // TAVDV max = 3000 / f - 55 reaches 100 at f = 3000 / 155 = 19.354... MHz.
    const FastestCrystal fastest = fastest_crystal(whole(0), values);
    ASSERT_EQ(fastest.khz, 19354);
    const std::vector<CheckPlot> plots =
        check_plots(whole(16), whole(0), values, results, fastest.khz);
    ASSERT_EQ(plots.size(), 1u);
    const CheckPlot& plot = plots[0];
    EXPECT_EQ(plot.xtal_mhz.front(), 8);        // half of 16
    EXPECT_EQ(plot.xtal_mhz.back(), 29.031);    // one and a half times 19.354
    EXPECT_EQ(plot.available_ns.front(), 320);  // 3 × 125 - 55
    EXPECT_EQ(plot.drawn_available_ns, 132.5);
    EXPECT_EQ(plot.fastest_mhz, 19.354);
    for (std::size_t i = 1; i < plot.available_ns.size(); ++i)
        EXPECT_LE(plot.available_ns[i], plot.available_ns[i - 1]);
}

// Only within the crystals the solver searches can the plot stand beside the
// fastest one; beyond them none is made, in the Hz a crystal typed by mistake
// gives too, and within them the range holds the crystal and runs forwards.
TEST(CheckPictures, APlotIsMadeOnlyWithinTheSearchedCrystals) {
    DesignValues values;
    values[DesignValue::tACC] = scale_by_power_of_two(whole(1), 126);  // no crystal passes
    const Single ten_thousand = whole(10000);
    struct Case {
        Single xtal_mhz;
        bool plotted;
    };
    for (const Case& c : std::vector<Case>{{divide(whole(1), ten_thousand), false},
                                           {divide(whole(9), ten_thousand), false},
                                           {crystal_of_khz(SLOWEST_CRYSTAL_KHZ), true},
                                           {whole(16), true},
                                           {crystal_of_khz(FASTEST_CRYSTAL_KHZ), true},
                                           {whole(1001), false},
                                           {whole(2000), false},
                                           {whole(1000000), false},
                                           {whole(16000000), false}}) {
        const double mhz = to_binary64(c.xtal_mhz);
        SCOPED_TRACE(std::to_string(mhz) + " MHz");
        EXPECT_EQ(within_searched_crystals(c.xtal_mhz), c.plotted);
        const CheckResults results = checks_at(c.xtal_mhz, whole(0), values);
        const std::vector<CheckPlot> plots =
            check_plots(c.xtal_mhz, whole(0), values, results, std::nullopt);
        ASSERT_EQ(plots.size(), c.plotted ? 1u : 0u);
        if (!c.plotted) continue;
        const CheckPlot& plot = plots[0];
        EXPECT_LT(plot.xtal_mhz.front(), plot.xtal_mhz.back());
        EXPECT_LE(plot.xtal_mhz.front(), mhz);
        EXPECT_GE(plot.xtal_mhz.back(), mhz);
        EXPECT_GE(plot.xtal_mhz.front(), 0.001);
        EXPECT_LE(plot.xtal_mhz.back(), 1000);
    }
}

}  // namespace
}  // namespace acbus::testing
