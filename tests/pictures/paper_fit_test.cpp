// A cycle's diagram sized for its printed page: how large a picture prints,
// upright or turned, and the scale chosen so that its labels stay legible.

#include "pictures/paper_fit.h"

#include <gtest/gtest.h>

#include <vector>

#include "design/design_checks.h"
#include "numbers/single.h"
#include "pictures/timing_picture.h"
#include "timings/timing_calculation.h"
#include "timings/timing_table.h"

namespace acbus::testing {
namespace {

Diagram sized(double width, double height) {
    return Diagram{width, height, 1, {}, {}, {}};
}

// Upright a page holds 190 by 255 mm, turned 259 by 185; nothing prints
// larger than its own size of 25.4/96 mm to the px.
TEST(PaperFit, APicturePrintsAsLargeAsTheBetterWayOfThePageAllows) {
    const struct {
        double width, height;
        double mm_per_px;
        bool wide;
    } rows[] = {
        {1900, 1000, 259.0 / 1900, true},  // turned: 0.1363 against 0.1 upright
        {760, 1275, 255.0 / 1275, false},  // upright: 0.2 against 0.1451 turned
        {500, 500, 25.4 / 96, false},      // its own size either way
        {1036, 500, 259.0 / 1036, true},   // turned: 0.25 against 0.1834 upright
    };
    for (const auto& row : rows) {
        const Diagram d = sized(row.width, row.height);
        EXPECT_EQ(printed_mm_per_px(d), row.mm_per_px) << row.width << "x" << row.height;
        EXPECT_EQ(prints_wide(d), row.wide) << row.width << "x" << row.height;
    }
    // A label's box, 0.93 + 0.24 of the 11 px font, at 0.2 mm to the px:
    // 2.574 mm, 7.297 pt.
    EXPECT_NEAR(printed_label_pt(sized(760, 1275)), 2.574 * 72 / 25.4, 1e-9);
}

struct EpromAt {
    std::vector<DesignDevice> device{{"eprom", {}}};
    std::vector<DeviceChecks> checks;
    DiagramContent content;

    EpromAt(int xtal_mhz, int wait_states) {
        DesignValues& values = device[0].values;
        values[DesignValue::tACC] = single_from_integer(150);
        values[DesignValue::tCE] = single_from_integer(150);
        values[DesignValue::tOE] = single_from_integer(60);
        values[DesignValue::tDF] = single_from_integer(50);
        const Single xtal = single_from_integer(xtal_mhz);
        const Single wait = single_from_integer(wait_states);
        const TimingTable table = computed_timing_table(xtal, wait);
        checks.push_back({&device[0], run_checks(parameter_rows(table), wait, values)});
        content = diagram_content(xtal, wait, table, checks);
    }
};

// A cycle that prints legible at the screen's scale keeps it; one that does
// not is drawn at the widest sixteenth of it that does, so that the next
// wider one does not.
TEST(PaperFit, ACycleIsNarrowedOnlyAsFarAsItsLabelsNeed) {
    for (const auto& [xtal, wait] : {std::pair{8, 0}, {12, 0}, {16, 1}, {20, 3}}) {
        const EpromAt eprom(xtal, wait);
        for (CycleKind kind : {CycleKind::read, CycleKind::write}) {
            SCOPED_TRACE(std::to_string(xtal) + " MHz, " + std::to_string(wait) +
                         (kind == CycleKind::read ? " ws, read" : " ws, write"));
            const DiagramContent cycle = cycle_content(eprom.content, kind);
            const Diagram screen = lay_out_diagram(cycle);
            const Diagram paper = paper_diagram(cycle, "");
            ASSERT_EQ(paper.cycles.size(), 1u);
            EXPECT_EQ(paper.cycles.front().kind, kind);
            EXPECT_GE(printed_label_pt(paper), LEGIBLE_LABEL_PT);
            if (printed_label_pt(screen) >= LEGIBLE_LABEL_PT) {
                EXPECT_EQ(paper.px_per_ns, screen.px_per_ns);
                continue;
            }
            const double sixteenths = paper.px_per_ns / screen.px_per_ns * 16;
            EXPECT_EQ(sixteenths, static_cast<int>(sixteenths));
            EXPECT_LT(printed_label_pt(
                          lay_out_diagram(cycle, "", paper.px_per_ns + screen.px_per_ns / 16)),
                      LEGIBLE_LABEL_PT);
        }
    }
}

// The cycles of the content apart: each cycle's own lanes, memory and
// checks, nothing of the other's.
TEST(PaperFit, ACycleAloneHoldsOnlyItsOwnParts) {
    const EpromAt eprom(16, 1);
    const DiagramContent read = cycle_content(eprom.content, CycleKind::read);
    const DiagramContent write = cycle_content(eprom.content, CycleKind::write);
    ASSERT_EQ(read.cycles.size(), 1u);
    ASSERT_EQ(write.cycles.size(), 1u);
    EXPECT_EQ(read.memories.size() + write.memories.size(), eprom.content.memories.size());
    EXPECT_EQ(read.checks.size() + write.checks.size(), eprom.content.checks.size());
    EXPECT_EQ(write.checks.size(), 0u);  // an EPROM is only read
    for (const MemorySide& memory : read.memories) EXPECT_EQ(memory.kind, CycleKind::read);
    for (const CheckPicture& check : read.checks) EXPECT_EQ(check.cycle, CycleKind::read);
    EXPECT_EQ(read.heading, "16 MHz, 1 wait state");
}

}  // namespace
}  // namespace acbus::testing
