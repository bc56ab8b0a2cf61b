// A check's plot as laid out, before any SVG: each axis an ordered, finite
// range holding everything drawn on it, every tick on its side of the frame
// within its axis, and no label meeting another or leaving the picture,
// whatever the times and crystals.

#include "pictures/plot_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design/design_solver.h"
#include "pictures/axis_ticks.h"

namespace acbus::testing {
namespace {

Single whole(int value) {
    return single_from_integer(value);
}

// The crystal is a Single because one case needs 0.001 MHz; drawings() converts the wait states
// itself.
struct PlotCase {
    std::string name;
    Single xtal_mhz;
    int wait_states;
    DesignValues values;
};

DesignValues given(std::initializer_list<std::pair<DesignValue, Single>> items) {
    DesignValues values;
    for (const auto& [value, ns] : items) values[value] = ns;
    return values;
}

// Every case sets tACC, and drawings() fails a case that yields no plot, so a new one needs values
// that lead to at least one check. The tACC times reach from 2^-100 to 2^126 ns and the crystals
// from 0.001 to 1000 MHz, the ends where rounding and overflow would show first in ranges, ticks
// and labels.
std::vector<PlotCase> cases() {
    const DesignValues eprom = given({{DesignValue::tACC, whole(150)},
                                      {DesignValue::tCE, whole(150)},
                                      {DesignValue::tOE, whole(60)},
                                      {DesignValue::tDF, whole(50)}});
    const DesignValues sram = given({{DesignValue::tACC, whole(70)},
                                     {DesignValue::tOE, whole(35)},
                                     {DesignValue::tDF, whole(25)},
                                     {DesignValue::tWP, whole(50)},
                                     {DesignValue::tDW, whole(30)},
                                     {DesignValue::tDH, whole(0)},
                                     {DesignValue::tAS, whole(0)},
                                     {DesignValue::latch, whole(10)},
                                     {DesignValue::buffer, whole(8)}});
    const Single thousandth = divide(whole(1), whole(1000));
    return {
        {"an EPROM at 20 MHz", whole(20), 1, eprom},
        {"an SRAM on a board at 16 MHz", whole(16), 0, sram},
        {"every wait state at 12 MHz", whole(12), 15, sram},
        // 8.5e37 ns required against a few hundred available.
        {"a time of 2^126 ns", whole(16), 0,
         given({{DesignValue::tACC, scale_by_power_of_two(whole(1), 126)}})},
        {"a time of 2^-100 ns at the slowest crystal", thousandth, 0,
         given({{DesignValue::tACC, scale_by_power_of_two(whole(1), -100)}})},
        // Available times below zero, and no crystal that passes.
        {"the fastest crystal", whole(1000), 0, given({{DesignValue::tACC, whole(1000)}})},
        // A tick 0.35 px above the frame's foot, beside the first crystal's.
        {"a time at the frame's foot", whole(20), 0, given({{DesignValue::tACC, whole(54)}})},
        {"a time of 150000 ns", whole(5), 0, given({{DesignValue::tACC, whole(150000)}})},
        {"times just apart", whole(33), 3,
         given({{DesignValue::tACC, whole(123456)}, {DesignValue::tOE, whole(1)}})},
    };
}

// Takes a case through the whole chain: the checks at its crystal, the fastest crystal, the plots
// made from both, and one layout for each plot. The calls must all get the same wait states and
// values, or a plot's parts would belong to different designs.
std::vector<PlotDrawing> drawings(const PlotCase& c) {
    const Single wait_states = whole(c.wait_states);
    const CheckResults results = checks_at(c.xtal_mhz, wait_states, c.values);
    std::vector<PlotDrawing> found;
    for (const CheckPlot& plot : check_plots(c.xtal_mhz, wait_states, c.values, results,
                                             fastest_crystal(wait_states, c.values).khz))
        found.push_back(lay_out_plot(plot));
    // An empty result would let the loops in the tests pass without checking anything. This is no
    // ASSERT because that returns without a value, which a function returning a vector cannot do.
    EXPECT_FALSE(found.empty());
    return found;
}

// Every label drawn: the ticks' that are shown, and the two units.
std::vector<Label> labels_of(const PlotDrawing& d) {
    // With the units in the same list as the ticks' labels, the pairwise test compares them with
    // each other and with every label shown.
    std::vector<Label> labels{d.crystal_unit, d.time_unit};
    for (const auto* ticks : {&d.crystal_ticks, &d.time_ticks})
        for (const PlotTick& tick : *ticks)
            if (tick.label) labels.push_back(*tick.label);
    return labels;
}

// Boxes overlap only where their spans do both across and down. The comparisons are strict, so
// boxes that just touch do not meet: spans of 0 to 10 and 10 to 20 fail at 10 < 10.
bool meet(const Label& a, const Label& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::size_t labelled(const std::vector<PlotTick>& ticks) {
    std::size_t count = 0;
    for (const PlotTick& tick : ticks) count += tick.label ? 1 : 0;
    return count;
}

TEST(PlotLayout, EachAxisIsAnOrderedRangeHoldingAllThatIsDrawnOnIt) {
    for (const PlotCase& c : cases()) {
        for (const PlotDrawing& d : drawings(c)) {
            SCOPED_TRACE(c.name + ": " + d.check);
            for (const PlotScale* s : {&d.crystal, &d.time}) {
                // The order check alone would let an infinite end through, since 0 < infinity
                // holds. With a time of 2^126 ns, a range only four times as long reaches 2^128,
                // past the largest single-precision number.
                EXPECT_TRUE(std::isfinite(s->from) && std::isfinite(s->to));
                EXPECT_LT(s->from, s->to);
            }
            EXPECT_EQ(d.crystal.px_from, d.left);
            EXPECT_EQ(d.crystal.px_to, d.right);
            // Pixel rows count downwards, so on this axis px_from is the larger number and the
            // lowest time stands at the foot.
            EXPECT_EQ(d.time.px_from, d.bottom);  // the times rise
            EXPECT_EQ(d.time.px_to, d.top);
            EXPECT_GE(d.crystal.from, 0.001);
            EXPECT_LE(d.crystal.to, 1000.001);
            // An ASSERT, since front() below is undefined on an empty vector; it ends the test,
            // the remaining cases included.
            ASSERT_FALSE(d.available.empty());
            for (const Point& p : d.available) {
                EXPECT_TRUE(p.x >= d.left && p.x <= d.right) << p.x;
                EXPECT_TRUE(p.y >= d.top && p.y <= d.bottom) << p.y;
            }
            EXPECT_EQ(d.available.front().x, d.left);
            // Strictly inside, while the points of the available times may touch the frame: a
            // required time lying on the frame's own line could not be told from it.
            EXPECT_TRUE(d.required.y1 > d.top && d.required.y1 < d.bottom) << d.required.y1;
            EXPECT_EQ(d.required.y1, d.required.y2);
            EXPECT_EQ(d.required.x1, d.left);
            EXPECT_EQ(d.required.x2, d.right);
            ASSERT_TRUE(d.drawn.has_value());
            EXPECT_TRUE(d.drawn->y > d.top && d.drawn->y < d.bottom) << d.drawn->y;
            // A case may have no crystal that passes, and then there is no such line; where there
            // is one it must stand upright within the frame.
            if (d.fastest) {
                EXPECT_TRUE(d.fastest->x1 >= d.left && d.fastest->x1 <= d.right);
                EXPECT_EQ(d.fastest->x1, d.fastest->x2);
            }
        }
    }
}

TEST(PlotLayout, EveryTickLiesWithinItsAxisOnItsSideOfTheFrame) {
    for (const PlotCase& c : cases()) {
        for (const PlotDrawing& d : drawings(c)) {
            SCOPED_TRACE(c.name + ": " + d.check);
            // Two labelled ticks each way at least, for a reader to scale by.
            EXPECT_GE(labelled(d.crystal_ticks), 2u);
            EXPECT_GE(labelled(d.time_ticks), 2u);
            EXPECT_LE(d.crystal_ticks.size() + d.time_ticks.size(), 2u * MOST_TICKS);
            for (std::size_t i = 0; i < d.crystal_ticks.size(); ++i) {
                const PlotTick& t = d.crystal_ticks[i];
                EXPECT_TRUE(t.value >= d.crystal.from && t.value <= d.crystal.to) << t.value;
                // The first tick has none before it. The others must rise strictly, so two ticks
                // rounded to one value fail as well.
                if (i > 0) {
                    EXPECT_GT(t.value, d.crystal_ticks[i - 1].value);
                }
                EXPECT_EQ(t.mark.x1, t.mark.x2);
                EXPECT_TRUE(t.mark.x1 >= d.left && t.mark.x1 <= d.right) << t.mark.x1;
                EXPECT_EQ(t.mark.y1, d.bottom);  // down from the frame's foot
                EXPECT_GT(t.mark.y2, d.bottom);
                // Each crystal tick must carry a label, whereas a time tick may go without, as
                // long as two of them have one.
                EXPECT_TRUE(t.label.has_value());
            }
            for (std::size_t i = 0; i < d.time_ticks.size(); ++i) {
                const PlotTick& t = d.time_ticks[i];
                // The value is held to the axis's range and the mark, further down, to the frame,
                // so a scale that puts a good value outside the frame is caught too.
                EXPECT_TRUE(t.value >= d.time.from && t.value <= d.time.to) << t.value;
                if (i > 0) {
                    EXPECT_GT(t.value, d.time_ticks[i - 1].value);
                }
                EXPECT_EQ(t.mark.y1, t.mark.y2);
                EXPECT_TRUE(t.mark.y1 >= d.top && t.mark.y1 <= d.bottom) << t.mark.y1;
                EXPECT_LT(t.mark.x1, d.left);  // out left from the frame's side
                EXPECT_EQ(t.mark.x2, d.left);
            }
        }
    }
}

TEST(PlotLayout, NoLabelMeetsAnotherOrLeavesThePicture) {
    for (const PlotCase& c : cases()) {
        for (const PlotDrawing& d : drawings(c)) {
            SCOPED_TRACE(c.name + ": " + d.check);
            const std::vector<Label> labels = labels_of(d);
            for (std::size_t i = 0; i < labels.size(); ++i) {
                const Label& a = labels[i];
                EXPECT_TRUE(a.left >= 0 && a.right <= d.width && a.top >= 0 && a.bottom <= d.height)
                    << "\"" << a.text << "\" at " << a.left << "," << a.top;
                // Starting at i + 1 takes each pair once, which is enough because meet() answers
                // the same either way round. It also keeps a label from being compared with
                // itself, which would count as meeting.
                for (std::size_t j = i + 1; j < labels.size(); ++j)
                    EXPECT_FALSE(meet(a, labels[j]))
                        << "\"" << a.text << "\" meets \"" << labels[j].text << "\"";
            }
        }
    }
}

}  // namespace
}  // namespace acbus::testing
