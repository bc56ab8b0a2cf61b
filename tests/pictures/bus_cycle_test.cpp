// The read and write cycle in time: each parameter's interval from the edge it
// is measured from, on the TOSC grid, against values worked out by hand from
// the table (TOSC 62.5 ns at 16 MHz; 83.33333587646484375 ns at 12 MHz).

#include "pictures/bus_cycle.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "numbers/single.h"
#include "timings/timing_calculation.h"

namespace acbus::testing {
namespace {

Single whole(int value) {
    return single_from_integer(value);
}

BusCycle cycle_at(CycleKind kind, int xtal_mhz, int wait_states) {
    return bus_cycle(kind, computed_timing_table(whole(xtal_mhz), whole(wait_states)), wait_states);
}

struct Ends {
    double start_ns;
    double end_ns;
};

std::map<std::string, Ends> ends_of(const BusCycle& cycle) {
    std::map<std::string, Ends> ends;
    for (const Interval& interval : cycle.intervals)
        ends[interval.parameter] = {interval.start_ns, interval.end_ns};
    return ends;
}

struct Case {
    CycleKind kind;
    int xtal_mhz;
    int wait_states;
    const char* parameter;
    double start_ns;
    double end_ns;
};

// At 16 MHz with no wait state: ALE falls at 62.5, RD# and WR# fall at 125
// and rise at 187.5, the next ALE rises at 250. At 12 MHz with one: the
// strobes rise at 5 TOSC = 416.66667938232421875, the next ALE at 6 TOSC.
constexpr double T12 = 83.33333587646484375;
const Case CASES[] = {
    {CycleKind::read, 16, 0, "TAVDV max", 0, 132.5},
    {CycleKind::read, 16, 0, "TRLDV max", 125, 165.5},
    {CycleKind::read, 16, 0, "TCLDV max", 125, 137.5},
    {CycleKind::read, 16, 0, "TRHDZ max", 187.5, 250},
    {CycleKind::read, 16, 0, "TLLYV max", 62.5, 55},  // -7.5: to the left
    {CycleKind::read, 16, 0, "TLHLH", 0, 250},
    {CycleKind::read, 16, 0, "TRHLH max", 187.5, 275},
    {CycleKind::read, 16, 0, "TOSC", 62.5, 125},
    // A setup runs back from the edge it names: the data out is valid 39.5
    // before WR# rises, the address 47.5 before ALE falls.
    {CycleKind::write, 16, 0, "TQVWH min", 187.5, 148},
    {CycleKind::write, 16, 0, "TWHLH max", 187.5, 265},
    {CycleKind::write, 16, 0, "TLLWL min", 62.5, 115},
    {CycleKind::read, 12, 1, "TAVDV max", 0, 361.66668701171875},
    {CycleKind::read, 12, 1, "TRLDV max", 2 * T12, 2 * T12 + 228},
    {CycleKind::read, 12, 1, "TCLDV max", 4 * T12, 4 * T12 + 33.33333587646484375},
    {CycleKind::read, 12, 1, "TRHAX min", 5 * T12, 5 * T12 + 53.33333587646484375},
    {CycleKind::write, 12, 1, "TWLWH min", 2 * T12, 2 * T12 + 230},
    {CycleKind::write, 12, 1, "TWHQX min", 5 * T12, 5 * T12 + 58.33333587646484375},
    {CycleKind::write, 12, 1, "TLHLH", 0, 500},
    // The rest of the 32, each from its edge: the cycle's start, ALE's fall at
    // 1 TOSC, the strobes' fall at 2, CLKOUT's fall at 2, the strobes' rise.
    {CycleKind::read, 16, 0, "TCLCL", 0, 125},
    {CycleKind::read, 16, 0, "TAVYV max", 0, 50},
    {CycleKind::read, 16, 0, "TCLYX max", 125, 157.5},
    // READY's holds follow the last sample that finds it low, one CLKOUT
    // period later for each wait state after the first.
    {CycleKind::read, 16, 1, "TCLYX max", 125, 157.5},
    {CycleKind::read, 16, 3, "TCLYX max", 375, 407.5},
    {CycleKind::write, 16, 3, "TLLYX min", 312.5, 360},
    {CycleKind::read, 16, 3, "TLLYX max", 312.5, 397.5},
    {CycleKind::read, 16, 0, "TLLYX min", 62.5, 110},
    {CycleKind::write, 16, 0, "TLLYX max", 62.5, 147.5},
    {CycleKind::write, 16, 0, "TAVGV max", 0, 50},
    {CycleKind::read, 16, 0, "TLLGV max", 62.5, 65},
    {CycleKind::read, 16, 0, "TLHLL min", 0, 52.5},
    {CycleKind::write, 16, 0, "TLHLL max", 0, 72.5},
    {CycleKind::read, 16, 0, "TAVLL min", 62.5, 15},
    {CycleKind::write, 16, 0, "TLLAX min", 62.5, 85},
    {CycleKind::read, 16, 0, "TLLRL min", 62.5, 95},
    {CycleKind::read, 16, 0, "TRHBX min", 187.5, 240},
    {CycleKind::write, 16, 0, "TWHAX min", 187.5, 220},
    {CycleKind::read, 12, 1, "TRLRH min", 2 * T12, 2 * T12 + 245},
    {CycleKind::read, 12, 1, "TRHLH min", 5 * T12, 5 * T12 + 83.33333587646484375},
    {CycleKind::read, 12, 1, "TRHDZ max", 5 * T12, 5 * T12 + 83.33333587646484375},
    {CycleKind::write, 12, 1, "TWHLH min", 5 * T12, 5 * T12 + 73.33333587646484375},
    {CycleKind::write, 12, 1, "TWHBX min", 5 * T12, 5 * T12 + 73.33333587646484375},
    {CycleKind::write, 12, 1, "TQVWH min", 5 * T12, 5 * T12 - 227},
    {CycleKind::write, 12, 1, "TLLWL min", T12, T12 + 73.33333587646484375},
};

TEST(BusCycle, EachIntervalRunsFromItsEdgeForExactlyItsValue) {
    for (const Case& c : CASES) {
        const auto ends = ends_of(cycle_at(c.kind, c.xtal_mhz, c.wait_states));
        SCOPED_TRACE(std::string(c.parameter) + " at " + std::to_string(c.xtal_mhz) + " MHz");
        ASSERT_EQ(ends.count(c.parameter), 1u);
        EXPECT_EQ(ends.at(c.parameter).start_ns, c.start_ns);
        EXPECT_EQ(ends.at(c.parameter).end_ns, c.end_ns);
    }
}

TEST(BusCycle, WaitStatesLengthenTheCycleByTwoToscEach) {
    for (int wait = 0; wait <= 3; ++wait) {
        const BusCycle cycle = cycle_at(CycleKind::read, 16, wait);
        EXPECT_EQ(cycle.length_ns, 250 + 125 * wait);
        EXPECT_EQ(cycle.drawn_ns, 312.5 + 125 * wait);
    }
    // Six TOSC, not the value of TLHLH, which rounds a tie to 500.
    EXPECT_EQ(cycle_at(CycleKind::write, 12, 1).length_ns, 6 * T12);
}

TEST(BusCycle, EachCycleHoldsItsOwnParametersAndTheSharedOnes) {
    const auto read = ends_of(cycle_at(CycleKind::read, 16, 0));
    const auto write = ends_of(cycle_at(CycleKind::write, 16, 0));
    EXPECT_EQ(read.size(), 24u);
    EXPECT_EQ(write.size(), 22u);
    for (const char* shared : {"TOSC", "TAVLL min", "TLLAX min", "TAVYV max", "TLLGV max"}) {
        EXPECT_EQ(read.count(shared), 1u) << shared;
        EXPECT_EQ(write.count(shared), 1u) << shared;
    }
    for (const char* only : {"TAVDV max", "TRLRH min", "TRHBX min"}) {
        EXPECT_EQ(read.count(only), 1u) << only;
        EXPECT_EQ(write.count(only), 0u) << only;
    }
    for (const char* only : {"TQVWH min", "TWLWH min", "TWHAX min"}) {
        EXPECT_EQ(write.count(only), 1u) << only;
        EXPECT_EQ(read.count(only), 0u) << only;
    }
}

TEST(BusCycle, AMinAndAMaxBoundAWindowWhereTheirEdgeMayLie) {
    const BusCycle read = cycle_at(CycleKind::read, 16, 0);
    std::map<std::string, Ends> windows;
    for (const Window& w : read.windows) windows[w.parameter] = {w.from_ns, w.to_ns};
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows.at("TLHLL").start_ns, 52.5);  // ALE falls within 10 ns of 62.5
    EXPECT_EQ(windows.at("TLHLL").end_ns, 72.5);
    EXPECT_EQ(windows.at("TRHLH").start_ns, 250);
    EXPECT_EQ(windows.at("TRHLH").end_ns, 275);
    EXPECT_EQ(windows.at("TLLYX").start_ns, 110);
    EXPECT_EQ(windows.at("TLLYX").end_ns, 147.5);
    const BusCycle write = cycle_at(CycleKind::write, 16, 0);
    ASSERT_EQ(write.windows.size(), 3u);
    EXPECT_EQ(write.windows.back().parameter, "TWHLH");
    EXPECT_EQ(write.windows.back().from_ns, 240);
    EXPECT_EQ(write.windows.back().to_ns, 265);
}

TEST(BusCycle, TheStrobesFallAtTwoToscAndRiseAfterTheWaitStates) {
    const BusCycle read = cycle_at(CycleKind::read, 16, 1);
    const SignalTrace& rd = read.traces[static_cast<int>(Signal::rd)];
    ASSERT_EQ(rd.stretches.size(), 3u);
    EXPECT_EQ(rd.stretches[1].level, Level::low);
    EXPECT_EQ(rd.stretches[1].from_ns, 125);
    EXPECT_EQ(rd.stretches[1].to_ns, 312.5);
    const SignalTrace& wr = read.traces[static_cast<int>(Signal::wr)];
    ASSERT_EQ(wr.stretches.size(), 1u);
    EXPECT_EQ(wr.stretches[0].level, Level::high);
    // CLKOUT falls at every even TOSC: at 250, just before RD# rises.
    const SignalTrace& clkout = read.traces[static_cast<int>(Signal::clkout)];
    EXPECT_EQ(clkout.stretches[4].level, Level::low);
    EXPECT_EQ(clkout.stretches[4].from_ns, 250);
}

struct Piece {
    double from_ns;
    double to_ns;
    Level level;
};

std::vector<Piece> pieces_of(const BusCycle& cycle, Signal signal) {
    std::vector<Piece> pieces;
    for (const Stretch& s : cycle.traces[static_cast<int>(signal)].stretches)
        pieces.push_back({s.from_ns, s.to_ns, s.level});
    return pieces;
}

void expect_pieces(const BusCycle& cycle, Signal signal, const std::vector<Piece>& expected) {
    SCOPED_TRACE(std::string(signal_name(signal)));
    const std::vector<Piece> drawn = pieces_of(cycle, signal);
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].from_ns, expected[i].from_ns) << i;
        EXPECT_EQ(drawn[i].to_ns, expected[i].to_ns) << i;
        EXPECT_EQ(drawn[i].level, expected[i].level) << i;
    }
}

// The data in must be on the bus by the earliest end of TAVDV, TRLDV and
// TCLDV and stays until RD# rises; READY from the earliest end of TAVYV and
// TLLYV until the earliest of its maximum holds; BUSWIDTH from the earliest
// end of TAVGV and TLLGV. What the chip drives is valid only between the end
// of its setup and the end of its hold, and changing between.
TEST(BusCycle, TheInputsAreValidFromWhereTheChipNeedsThem) {
    // 16 MHz: the address from 62.5 - 47.5 to 62.5 + 22.5; TAVDV ends at
    // 132.5, after RD# falls at 125; TAVYV at 50, TLLYV at 55; TLLYX max at
    // 147.5, TCLYX max at 157.5; TAVGV at 50.
    const BusCycle read = cycle_at(CycleKind::read, 16, 0);
    expect_pieces(read, Signal::ad,
                  {{0, 15, Level::changing},
                   {15, 85, Level::valid},
                   {85, 125, Level::changing},
                   {125, 132.5, Level::floating},
                   {132.5, 187.5, Level::valid},
                   {187.5, 250, Level::undefined},
                   {250, 265, Level::changing},
                   {265, 312.5, Level::valid}});
    expect_pieces(
        read, Signal::ready,
        {{0, 50, Level::undefined}, {50, 147.5, Level::valid}, {147.5, 312.5, Level::undefined}});
    expect_pieces(
        read, Signal::buswidth,
        {{0, 50, Level::undefined}, {50, 250, Level::valid}, {250, 312.5, Level::undefined}});
    // 20 MHz: TAVDV ends at 95, before RD# falls at 100, so the data is
    // needed before the bus would float.
    expect_pieces(cycle_at(CycleKind::read, 20, 0), Signal::ad,
                  {{0, 15, Level::changing},
                   {15, 60, Level::valid},
                   {60, 95, Level::changing},
                   {95, 150, Level::valid},
                   {150, 200, Level::undefined},
                   {200, 215, Level::changing},
                   {215, 250, Level::valid}});
    // 12 MHz, one wait state: TAVDV ends at 361.66668701171875, RD# rises at
    // 5 TOSC; TLLAX is TOSC - 40.
    const BusCycle slow = cycle_at(CycleKind::read, 12, 1);
    expect_pieces(slow, Signal::ad,
                  {{0, 15, Level::changing},
                   {15, T12 + 43.33333587646484375, Level::valid},
                   {T12 + 43.33333587646484375, 2 * T12, Level::changing},
                   {2 * T12, 361.66668701171875, Level::floating},
                   {361.66668701171875, 5 * T12, Level::valid},
                   {5 * T12, 6 * T12, Level::undefined},
                   {6 * T12, 6 * T12 + 15, Level::changing},
                   {6 * T12 + 15, 7 * T12, Level::valid}});
}

TEST(BusCycle, WhatTheChipDrivesIsValidFromItsSetupToItsHold) {
    // 16 MHz: the data out from 187.5 - 39.5 to 187.5 + 37.5; AD8-15 held
    // 32.5 and BHE#,INST 52.5 past WR#'s rise; the next address 15 after
    // the next ALE.
    const BusCycle write = cycle_at(CycleKind::write, 16, 0);
    expect_pieces(write, Signal::ad,
                  {{0, 15, Level::changing},
                   {15, 85, Level::valid},
                   {85, 148, Level::changing},
                   {148, 225, Level::valid},
                   {225, 265, Level::changing},
                   {265, 312.5, Level::valid}});
    expect_pieces(write, Signal::ad_high,
                  {{0, 15, Level::changing},
                   {15, 220, Level::valid},
                   {220, 265, Level::changing},
                   {265, 312.5, Level::valid}});
    expect_pieces(write, Signal::bhe_inst,
                  {{0, 15, Level::changing},
                   {15, 240, Level::valid},
                   {240, 265, Level::changing},
                   {265, 312.5, Level::valid}});
    // A read holds them past RD#'s rise, after its wait state: 312.5 + 32.5.
    expect_pieces(cycle_at(CycleKind::read, 16, 1), Signal::ad_high,
                  {{0, 15, Level::changing},
                   {15, 345, Level::valid},
                   {345, 390, Level::changing},
                   {390, 437.5, Level::valid}});
}

// With wait states READY is low from its setup until the minimum hold of the
// last sample that finds it low, high again by the earliest maximum hold of
// that sample, and high until the minimum hold of the next sample, which
// ends the wait states.
TEST(BusCycle, ReadyIsLowAtEverySampleThatAddsAWaitState) {
    // 16 MHz, three wait states: samples at 125, 250 and 375 find READY low;
    // TLLYX min 47.5 and max 85 after ALE's fall, plus two periods of 125.
    expect_pieces(cycle_at(CycleKind::read, 16, 3), Signal::ready,
                  {{0, 50, Level::undefined},
                   {50, 360, Level::low},
                   {360, 397.5, Level::changing},
                   {397.5, 485, Level::high},
                   {485, 687.5, Level::undefined}});
    // 12 MHz, one: TAVYV ends at 2 TOSC - 75, TLLYX min at TOSC + (TOSC -
    // 15), its max at TOSC + (2 TOSC - 40), before TCLYX max.
    expect_pieces(cycle_at(CycleKind::write, 12, 1), Signal::ready,
                  {{0, 91.6666717529296875, Level::undefined},
                   {91.6666717529296875, T12 + 68.33333587646484375, Level::low},
                   {T12 + 68.33333587646484375, T12 + 126.6666717529296875, Level::changing},
                   {T12 + 126.6666717529296875, 3 * T12 + 68.33333587646484375, Level::high},
                   {3 * T12 + 68.33333587646484375, 7 * T12, Level::undefined}});
}

}  // namespace
}  // namespace acbus::testing
