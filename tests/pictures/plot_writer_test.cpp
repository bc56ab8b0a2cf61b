// A check's plot as drawn: its ticks where its axes put their values, the
// right way up and to the range's last crystal, and every label within the
// picture whatever the times.

#include "pictures/plot_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "design/design_solver.h"
#include "pictures/check_pictures.h"
#include "pictures/plot_layout.h"

namespace acbus::testing {
namespace {

Single whole(int value) {
    return single_from_integer(value);
}

// The plot of the first check at a combination, with the solver's fastest
// crystal as the page has it.
CheckPlot first_plot(Single xtal_mhz, int wait_states, const DesignValues& values) {
    const CheckResults results = checks_at(xtal_mhz, whole(wait_states), values);
    const std::vector<CheckPlot> plots =
        check_plots(xtal_mhz, whole(wait_states), values, results,
                    fastest_crystal(whole(wait_states), values).khz);
    EXPECT_FALSE(plots.empty());
    return plots.empty() ? CheckPlot{} : plots.front();
}

struct TickLabel {
    double x;
    double y;
    std::string text;
};

// The labels of one axis: "middle" for the crystals across, "end" for the
// times up.
std::vector<TickLabel> labels(const std::string& svg, std::string_view anchor) {
    const std::regex text("<text x=\"([^\"]+)\" y=\"([^\"]+)\" text-anchor=\"" +
                          std::string(anchor) + "\">([^<]*)</text>");
    std::vector<TickLabel> found;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator();
         ++it)
        found.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
    return found;
}

TEST(PlotWriter, TheTimeAxisRisesAndTheCrystalAxisRunsToItsLastTick) {
    DesignValues eprom;
    eprom[DesignValue::tACC] = whole(150);
    eprom[DesignValue::tCE] = whole(150);
    eprom[DesignValue::tOE] = whole(60);
    eprom[DesignValue::tDF] = whole(50);
    // From 10 to 30 MHz: the fastest crystal at 1 wait state is 20.512 MHz,
    // one and a half times that past 30.
    const CheckPlot plot = first_plot(whole(20), 1, eprom);
    ASSERT_EQ(plot.xtal_mhz.front(), 10);
    const std::string svg = plot_svg(lay_out_plot(plot));
    std::map<std::string, double> up;
    for (const TickLabel& l : labels(svg, "end")) up[l.text] = l.y;
    ASSERT_TRUE(up.contains("100") && up.contains("200")) << svg;
    EXPECT_LT(up["200"], up["100"]);  // higher on the page
    const std::vector<TickLabel> across = labels(svg, "middle");
    ASSERT_FALSE(across.empty());
    EXPECT_EQ(across.front().text, "10");
    EXPECT_EQ(across.front().x, 64);  // the frame's left
    bool thirty = false;
    for (const TickLabel& l : across) thirty = thirty || (l.text == "30" && l.x > 64);
    EXPECT_TRUE(thirty) << "no tick at 30 MHz";
}

TEST(PlotWriter, EveryTimeLabelFitsLeftOfTheFrame) {
    // A required time of 2^126 ns, 8.5e37, against available times of a few
    // hundred.
    DesignValues values;
    values[DesignValue::tACC] = scale_by_power_of_two(whole(1), 126);
    const CheckPlot plot = first_plot(whole(16), 0, values);
    ASSERT_GT(plot.required_ns, 1e37);
    const std::vector<TickLabel> up = labels(plot_svg(lay_out_plot(plot)), "end");
    ASSERT_GE(up.size(), 2u);
    for (const TickLabel& l : up) {
        // Right-aligned at x 58 in characters 6.7 px wide.
        EXPECT_LE(l.text.size(), 8u) << l.text;
        EXPECT_GE(58 - 6.7 * static_cast<double>(l.text.size()), 0) << l.text;
    }
}

TEST(PlotWriter, EveryCoordinateHasAtMostTwoDecimals) {
    // The curve's points fall between pixels: 12 to 20 MHz of an EPROM.
    DesignValues eprom;
    eprom[DesignValue::tACC] = whole(150);
    eprom[DesignValue::tOE] = whole(60);
    const std::string svg = plot_svg(lay_out_plot(first_plot(whole(16), 1, eprom)));
    const std::regex long_fraction("[0-9]\\.[0-9]{3,}");
    std::smatch found;
    EXPECT_FALSE(std::regex_search(svg, found, long_fraction)) << found.str(0);
}

}  // namespace
}  // namespace acbus::testing
