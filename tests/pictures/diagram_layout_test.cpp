// The laid-out diagram, before any browser: the scale, every dimension's
// ends, and the label boxes of the model apart from each other and from every
// line, for the combinations a designer draws.

#include "pictures/diagram_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "design/design_solver.h"
#include "numbers/single.h"
#include "pictures/timing_picture.h"
#include "print/combination_text.h"
#include "timings/timing_calculation.h"

namespace acbus::testing {
namespace {

Diagram diagram_at(int xtal_mhz, int wait_states) {
    const Single xtal = single_from_integer(xtal_mhz);
    const Single wait = single_from_integer(wait_states);
    return timing_diagram(xtal, wait, computed_timing_table(xtal, wait));
}

struct Box {
    double left, right, top, bottom;
};

bool meet(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Box box_of(const Label& label) {
    return {label.left, label.right, label.top, label.bottom};
}

TEST(DiagramLayout, TheScaleIsThePowerOfTwoThatFitsTheSpan) {
    EXPECT_EQ(scale_for(312.5, 960), 2);      // 16 MHz, 0 wait states: 3.07 px/ns at most
    EXPECT_EQ(scale_for(250, 960), 2);        // 20 MHz: 3.84
    EXPECT_EQ(scale_for(240, 960), 4);        // exactly 4
    EXPECT_EQ(scale_for(1375, 960), 0.5);     // 8 MHz, 3 wait states: 0.698
    EXPECT_EQ(scale_for(2e6, 960), 0x1p-12);  // 0.00048
    EXPECT_EQ(diagram_at(16, 0).px_per_ns, 2);
}

TEST(DiagramLayout, EveryDimensionIsItsValueLongAtTheScale) {
    const Diagram diagram = diagram_at(16, 0);
    ASSERT_EQ(diagram.cycles.size(), 2u);
    int found = 0;
    for (const CycleDrawing& cycle : diagram.cycles) {
        for (const Dimension& d : cycle.dimensions) {
            if (d.parameter == "TAVDV max") {
                EXPECT_EQ(d.x2 - d.x1, 265);  // 132.5 ns
                EXPECT_EQ(d.exact_ns, "132.5");
                ++found;
            }
            if (d.parameter == "TLLYV max") {
                EXPECT_EQ(d.x2 - d.x1, -15);  // -7.5 ns, to the left
                EXPECT_FALSE(d.tips_outside);
                ++found;
            }
            if (d.parameter == "TLLGV max") {
                EXPECT_EQ(d.x2 - d.x1, 5);  // 2.5 ns: too short for the tips between its ends
                EXPECT_TRUE(d.tips_outside);
                ++found;
            }
            if (d.parameter == "TAVLL min") {
                // 47.5 ns back from ALE's fall, where the ALE trace falls.
                EXPECT_EQ(d.x2 - d.x1, -95);
                EXPECT_TRUE(d.backwards);
                const Lane& ale = cycle.lanes[static_cast<int>(Signal::ale)];
                ASSERT_GE(ale.trace.outlines.size(), 2u);
                EXPECT_EQ(ale.trace.outlines[1].level, Level::low);
                EXPECT_EQ(ale.trace.outlines[1].points.front().x, d.x1);
                ++found;
            }
        }
    }
    // TLLYV, TLLGV and TAVLL in both cycles, TAVDV in the read cycle.
    EXPECT_EQ(found, 7);
    // Both cycles have time 0 at the same place.
    EXPECT_EQ(diagram.cycles[0].axis_from, diagram.cycles[1].axis_from);
}

TEST(DiagramLayout, NoLabelMeetsAnotherLabelOrALine) {
    std::vector<std::pair<int, int>> combinations;
    for (int xtal : {8, 12, 16, 20})
        for (int wait : {0, 1, 3}) combinations.emplace_back(xtal, wait);
    combinations.emplace_back(28, 15);  // many tracks under the strobes
    for (const auto& [xtal, wait] : combinations) {
        {
            const Diagram diagram = diagram_at(xtal, wait);
            SCOPED_TRACE(std::to_string(xtal) + " MHz, " + std::to_string(wait) + " wait states");
            for (const CycleDrawing& cycle : diagram.cycles) {
                std::vector<Box> labels;
                for (const Dimension& d : cycle.dimensions) labels.push_back(box_of(d.label));
                for (const Label& l : cycle.tick_labels) labels.push_back(box_of(l));
                for (const Lane& lane : cycle.lanes)
                    for (const Label& line : lane.name_lines) labels.push_back(box_of(line));
                for (std::size_t i = 0; i < labels.size(); ++i)
                    for (std::size_t j = i + 1; j < labels.size(); ++j)
                        EXPECT_FALSE(meet(labels[i], labels[j])) << i << " and " << j;
                for (const Dimension& d : cycle.dimensions) {
                    const Box line{std::min(d.x1, d.x2), std::max(d.x1, d.x2), d.y - 0.5,
                                   d.y + 0.5};
                    for (const Dimension& other : cycle.dimensions) {
                        if (&other == &d) continue;
                        EXPECT_FALSE(meet(box_of(other.label), line))
                            << other.label.text << " on the line of " << d.parameter;
                        for (double x : {d.x1, d.x2})
                            EXPECT_FALSE(
                                meet(box_of(other.label), {x - 0.5, x + 0.5, d.extension_top, d.y}))
                                << other.label.text << " on an extension line of " << d.parameter;
                    }
                }
                for (const Box& b : labels) {
                    EXPECT_GE(b.left, 0);
                    EXPECT_LE(b.right, diagram.width);
                    EXPECT_GE(b.top, 0);
                    EXPECT_LE(b.bottom, diagram.height);
                }
            }
        }
    }
}

// The time axis at any span: its ticks on the axis, and its labels, which
// grow with the time's digits, thinned so that no two meet; at 100 MHz, at
// crystals whose cycles span 1e11 ns and more, and with a required time of
// 8.5e37 ns drawn under the cycle.
// What a bus holds is written only inside its shape, clear of the slants
// at its ends.
TEST(DiagramLayout, EachBusTextFitsItsStretch) {
    int texts = 0;
    for (int xtal : {8, 12, 16, 20}) {
        for (int wait : {0, 1, 3}) {
            SCOPED_TRACE(std::to_string(xtal) + " MHz, " + std::to_string(wait) + " wait states");
            for (const CycleDrawing& cycle : diagram_at(xtal, wait).cycles) {
                for (const Lane& lane : cycle.lanes) {
                    for (const Label& text : lane.trace.texts) {
                        ++texts;
                        int holders = 0;
                        for (const Outline& outline : lane.trace.outlines) {
                            if (!outline.closed) continue;
                            double from = outline.points.front().x;
                            double to = from;
                            for (const Point& p : outline.points) {
                                from = std::min(from, p.x);
                                to = std::max(to, p.x);
                            }
                            if (text.x < from || text.x > to) continue;
                            ++holders;
                            EXPECT_GE(text.left, from + 3) << text.text;
                            EXPECT_LE(text.right, to - 3) << text.text;
                        }
                        EXPECT_EQ(holders, 1) << text.text;
                    }
                }
            }
        }
    }
    EXPECT_GT(texts, 0);
}

// A check drawn under its cycle: the scale takes in the required time, and a
// margin of exactly 0 passes.
TEST(DiagramLayout, ACheckIsDrawnToScaleAndAZeroMarginPasses) {
    const Single xtal = single_from_integer(16);
    const Single wait = single_from_integer(0);
    DesignValues values;
    values[DesignValue::tACC] = single_from_integer(1000);
    const CheckResults long_access = checks_at(xtal, wait, values);
    EXPECT_EQ(timing_diagram(xtal, wait, computed_timing_table(xtal, wait), &long_access).px_per_ns,
              0.5);
    values[DesignValue::tACC] = divide(single_from_integer(265), single_from_integer(2));  // 132.5
    const CheckResults exact = checks_at(xtal, wait, values);
    int margins = 0;
    for (const CycleDrawing& cycle :
         timing_diagram(xtal, wait, computed_timing_table(xtal, wait), &exact).cycles) {
        for (const Span& span : cycle.spans) {
            if (span.name != "address access") continue;
            EXPECT_EQ(span.role, "margin pass");
            EXPECT_EQ(span.exact_ns, "0");
            ++margins;
        }
    }
    EXPECT_EQ(margins, 1);
}

// With a device, its lanes under the chip's lanes of each cycle, above the
// checks, its access times and its float drawn in the lane of its data.
TEST(DiagramLayout, TheMemorysLanesStandBetweenTheChipsAndTheChecks) {
    const Single xtal = single_from_integer(16);
    const Single wait = single_from_integer(0);
    DesignValues values;
    values[DesignValue::tACC] = single_from_integer(70);
    values[DesignValue::tOE] = single_from_integer(35);
    values[DesignValue::tDF] = single_from_integer(25);
    values[DesignValue::tWP] = single_from_integer(50);
    const CheckResults checks = checks_at(xtal, wait, values);
    const Diagram diagram =
        timing_diagram(xtal, wait, computed_timing_table(xtal, wait), &checks, &values);
    ASSERT_EQ(diagram.cycles.size(), 2u);
    const std::vector<std::vector<std::string>> expected = {
        {"latched address", "CE#", "OE#", "data out", "address access", "output enable",
         "output float"},
        {"latched address", "CE#", "WE#", "write pulse"}};
    for (std::size_t c = 0; c < 2; ++c) {
        const CycleDrawing& cycle = diagram.cycles[c];
        std::vector<std::string> names;
        for (std::size_t i = SIGNAL_COUNT; i < cycle.lanes.size(); ++i)
            names.push_back(cycle.lanes[i].name);
        EXPECT_EQ(names, expected[c]);
    }
    // The data out lane holds tACC from the latched address, at 15 ns.
    std::vector<std::string> device;
    for (const Dimension& d : diagram.cycles[0].dimensions) {
        if (d.role != "device") continue;
        device.push_back(d.parameter);
        const Lane& data = diagram.cycles[0].lanes[SIGNAL_COUNT + 3];
        EXPECT_GT(d.y, data.band_bottom) << d.parameter;
        EXPECT_LT(d.y, data.bottom) << d.parameter;
        if (d.parameter == "tACC") {
            EXPECT_EQ(d.x2 - d.x1, 140);
        }
    }
    EXPECT_EQ(device, (std::vector<std::string>{"tACC", "tOE", "tDF"}));
    // Without the values, no memory is drawn.
    EXPECT_EQ(timing_diagram(xtal, wait, computed_timing_table(xtal, wait), &checks)
                  .cycles[0]
                  .lanes.size(),
              SIGNAL_COUNT + 3u);
}

// Two memories on one bus: each has its lanes and its checks, in the order
// given, each named by its label, in the cycles it has checks in: the EPROM
// is only read, the SRAM here only written.
TEST(DiagramLayout, EachMemoryOnTheBusHasItsLanesAndChecksUnderItsLabel) {
    const Single xtal = single_from_integer(16);
    const Single wait = single_from_integer(0);
    DesignDevice eprom{"eprom", {}};
    eprom.values[DesignValue::tACC] = single_from_integer(150);
    DesignDevice sram{"sram", {}};
    sram.values[DesignValue::tWP] = single_from_integer(50);
    const TimingTable table = computed_timing_table(xtal, wait);
    const std::vector<DeviceChecks> devices = {{&eprom, checks_at(xtal, wait, eprom.values)},
                                               {&sram, checks_at(xtal, wait, sram.values)}};
    const Diagram diagram = timing_diagram(xtal, wait, table, devices);
    ASSERT_EQ(diagram.cycles.size(), 2u);
    const std::vector<std::vector<std::string>> expected = {
        {"eprom latched address", "eprom CE#", "eprom OE#", "eprom data out",
         "eprom: address access"},
        {"sram latched address", "sram CE#", "sram WE#", "sram: write pulse"}};
    for (std::size_t c = 0; c < 2; ++c) {
        std::vector<std::string> names;
        for (std::size_t i = SIGNAL_COUNT; i < diagram.cycles[c].lanes.size(); ++i)
            names.push_back(diagram.cycles[c].lanes[i].name);
        EXPECT_EQ(names, expected[c]);
    }
}

// The names' column stays narrow: each name wrapped at its spaces into lines
// of at most 12 characters where its words allow, inside its lane; and
// nothing but the names stands left of the time axis, so that no label of
// a dimension or a margin pushes the drawing right.
TEST(DiagramLayout, NamesAreWrappedAndNothingButThemStandsLeftOfTheAxis) {
    DesignDevice eprom{"eprom", {}};
    eprom.values[DesignValue::tACC] = single_from_integer(150);
    eprom.values[DesignValue::tCE] = single_from_integer(150);
    DesignDevice sram{"a_long_label_of_twenty", {}};
    sram.values[DesignValue::tWP] = single_from_integer(50);
    sram.values[DesignValue::tCW] = single_from_integer(60);
    for (int xtal : {8, 16, 20}) {
        for (int wait : {0, 3}) {
            SCOPED_TRACE(std::to_string(xtal) + " MHz, " + std::to_string(wait) + " wait states");
            const Single x = single_from_integer(xtal);
            const Single w = single_from_integer(wait);
            const std::vector<DeviceChecks> devices = {{&eprom, checks_at(x, w, eprom.values)},
                                                       {&sram, checks_at(x, w, sram.values)}};
            const Diagram diagram =
                timing_diagram(x, w, computed_timing_table(x, w), devices, "Board");
            for (const CycleDrawing& cycle : diagram.cycles) {
                for (const Lane& lane : cycle.lanes) {
                    std::string joined;
                    for (const Label& line : lane.name_lines) {
                        joined += (joined.empty() ? "" : " ") + line.text;
                        EXPECT_TRUE(line.text.size() <= 12 ||
                                    line.text.find(' ') == std::string::npos)
                            << line.text;
                        // Within a rounding of the sums of px.
                        EXPECT_GE(line.top, lane.top - 1e-9) << line.text;
                        EXPECT_LE(line.bottom, lane.bottom + 1e-9) << line.text;
                    }
                    EXPECT_EQ(joined, lane.name);
                }
                for (const Dimension& d : cycle.dimensions)
                    EXPECT_GE(d.label.left, cycle.axis_from) << d.parameter;
                for (const Span& span : cycle.spans) {
                    if (span.labelled) {
                        EXPECT_GE(span.label.left, cycle.axis_from) << span.name;
                    }
                }
            }
        }
    }
    // "eprom: chip-enable access" in three lines, the long label whole.
    const Single x = single_from_integer(16);
    const Single w = single_from_integer(0);
    const std::vector<DeviceChecks> devices = {{&eprom, checks_at(x, w, eprom.values)},
                                               {&sram, checks_at(x, w, sram.values)}};
    const Diagram diagram = timing_diagram(x, w, computed_timing_table(x, w), devices);
    std::vector<std::vector<std::string>> wrapped;
    for (const CycleDrawing& cycle : diagram.cycles)
        for (const Lane& lane : cycle.lanes)
            if (lane.name == "eprom: chip-enable access" ||
                lane.name == "a_long_label_of_twenty latched address") {
                wrapped.emplace_back();
                for (const Label& line : lane.name_lines) wrapped.back().push_back(line.text);
            }
    EXPECT_EQ(wrapped, (std::vector<std::vector<std::string>>{
                           {"eprom:", "chip-enable", "access"},
                           {"a_long_label_of_twenty", "latched", "address"}}));
}

// A changing stretch is hatched across its band, within its outline.
TEST(DiagramLayout, AChangingStretchIsHatchedWithinItsOutline) {
    int hatched = 0;
    for (const CycleDrawing& cycle : diagram_at(16, 0).cycles) {
        for (const Lane& lane : cycle.lanes) {
            for (const Outline& outline : lane.trace.outlines) {
                if (outline.level != Level::changing) {
                    EXPECT_TRUE(outline.hatching.empty());
                    continue;
                }
                ++hatched;
                ASSERT_FALSE(outline.hatching.empty());
                EXPECT_EQ(outline.hatching.size() % 2, 0u);
                double from = outline.points.front().x, to = from;
                double top = outline.points.front().y, bottom = top;
                for (const Point& p : outline.points) {
                    from = std::min(from, p.x);
                    to = std::max(to, p.x);
                    top = std::min(top, p.y);
                    bottom = std::max(bottom, p.y);
                }
                for (const Point& p : outline.hatching) {
                    EXPECT_GE(p.x, from);
                    EXPECT_LE(p.x, to);
                    EXPECT_GE(p.y, top);
                    EXPECT_LE(p.y, bottom);
                }
            }
        }
    }
    EXPECT_GT(hatched, 0);
}

// TCLDV max at 18 MHz, 5.56 ns, is too short for both tips between its ends:
// each stands outside, pointing at its end.
TEST(DiagramLayout, TheTipsOfAShortDimensionStandOutsideItsEnds) {
    const Single xtal = single_from_integer(18);
    const Single wait = single_from_integer(0);
    const std::string svg = timing_svg(xtal, wait, computed_timing_table(xtal, wait));
    const std::size_t at = svg.find("data-parameter=\"TCLDV max\"");
    ASSERT_NE(at, std::string::npos);
    const std::string group = svg.substr(at, svg.find("</g>", at) - at);
    std::smatch line;
    ASSERT_TRUE(std::regex_search(
        group, line, std::regex("<line x1=\"([^\"]+)\" y1=\"[^\"]+\" x2=\"([^\"]+)\"")));
    const double x1 = std::stod(line[1]);
    const double x2 = std::stod(line[2]);
    ASSERT_LT(x1, x2);
    ASSERT_LT(x2 - x1, 14);
    // Each tip: its point, then the two corners of its base.
    std::vector<std::pair<double, double>> tips;  // point, base
    const std::regex tip("points=\"([^,]+),[^ ]+ ([^,]+),");
    for (auto it = std::sregex_iterator(group.begin(), group.end(), tip);
         it != std::sregex_iterator(); ++it)
        tips.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[0], std::make_pair(x1, x1 - 6));  // left of the start, pointing right
    EXPECT_EQ(tips[1], std::make_pair(x2, x2 + 6));  // right of the end, pointing left
}

TEST(DiagramLayout, TheTimeAxisLabelsNeverMeetAndItsTicksStayOnIt) {
    DesignValues far_device;
    far_device[DesignValue::tACC] = scale_by_power_of_two(single_from_integer(1), 126);
    struct Case {
        Single xtal_mhz;
        int wait_states;
        bool checked;
    };
    const Single one = single_from_integer(1);
    for (const Case& c : std::vector<Case>{{single_from_integer(100), 0, false},
                                           {scale_by_power_of_two(one, -100), 15, false},
                                           {scale_by_power_of_two(one, -30), 0, false},
                                           {single_from_integer(16), 0, true}}) {
        const Single wait = single_from_integer(c.wait_states);
        const CheckResults checks = checks_at(c.xtal_mhz, wait, far_device);
        const Diagram diagram =
            timing_diagram(c.xtal_mhz, wait, computed_timing_table(c.xtal_mhz, wait),
                           c.checked ? &checks : nullptr);
        SCOPED_TRACE(combination_heading(c.xtal_mhz, wait));
        for (const CycleDrawing& cycle : diagram.cycles) {
            ASSERT_GE(cycle.tick_labels.size(), 2u);
            for (double x : cycle.ticks) {
                EXPECT_GE(x, cycle.axis_from);
                EXPECT_LE(x, cycle.axis_to);
            }
            for (std::size_t i = 1; i < cycle.tick_labels.size(); ++i)
                EXPECT_FALSE(meet(box_of(cycle.tick_labels[i - 1]), box_of(cycle.tick_labels[i])))
                    << cycle.tick_labels[i - 1].text << " and " << cycle.tick_labels[i].text;
        }
    }
}

// The legend under the last cycle, in rows within the picture's width, no
// entry over another; a title over the cycles widens the picture to hold it.
TEST(DiagramLayout, TheLegendStandsUnderTheCyclesInsideThePicture) {
    const Single xtal = single_from_integer(16);
    const Single wait = single_from_integer(0);
    const std::string long_title(200, 'W');
    for (const std::string& title : {std::string(), std::string("Board 2"), long_title}) {
        const Diagram diagram =
            timing_diagram(xtal, wait, computed_timing_table(xtal, wait), nullptr, nullptr,
                           title.empty() ? std::nullopt : std::optional<std::string_view>(title));
        SCOPED_TRACE(title);
        ASSERT_EQ(diagram.legend.size(), 7u);
        EXPECT_EQ(diagram.heading.has_value(), !title.empty());
        if (diagram.heading) {
            EXPECT_EQ(diagram.heading->text, title);
            EXPECT_LE(diagram.heading->right, diagram.width);
            EXPECT_LT(diagram.heading->bottom, diagram.cycles.front().top);
        }
        std::vector<Box> boxes;
        for (const LegendEntry& entry : diagram.legend) {
            EXPECT_GT(entry.top, diagram.cycles.back().grid_bottom);
            EXPECT_LE(entry.label.bottom, diagram.height);
            EXPECT_LE(entry.label.right, diagram.width);
            EXPECT_LT(entry.x_to, entry.label.left);
            boxes.push_back({entry.x_from, entry.label.right, std::min(entry.top, entry.label.top),
                             std::max(entry.bottom, entry.label.bottom)});
        }
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(meet(boxes[i], boxes[j])) << i << " and " << j;
    }
}

TEST(DiagramLayout, OnlyCombinationsOnTheGridCanBeDrawn) {
    const Single zero = single_from_integer(0);
    EXPECT_FALSE(not_drawable(single_from_integer(16), zero));
    EXPECT_FALSE(not_drawable(single_from_integer(16), single_from_integer(15)));
    EXPECT_EQ(not_drawable(zero, zero), "a crystal above 0 MHz");
    EXPECT_EQ(not_drawable(single_from_integer(-16), zero), "a crystal above 0 MHz");
    for (Single wait : {single_from_integer(16), single_from_integer(-1),
                        divide(single_from_integer(1), single_from_integer(2))})
        EXPECT_EQ(not_drawable(single_from_integer(16), wait),
                  "a whole number of wait states from 0 to 15");
}

}  // namespace
}  // namespace acbus::testing
