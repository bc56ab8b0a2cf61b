// The sections of a page: an id of its own for each, the timing table's
// columns headed by the text they hold, the check table's result cells
// classed as they read, and a plot's caption true to what is drawn.

#include "pictures/html_page.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "design/design_solver.h"
#include "pictures/check_pictures.h"
#include "pictures/svg_writer.h"
#include "timings/timing_calculation.h"

namespace acbus::testing {
namespace {

Single whole(int value) {
    return single_from_integer(value);
}

std::string section(SectionIds& ids, Single xtal_mhz, Single wait_states) {
    return html_section(ids, xtal_mhz, wait_states, computed_timing_table(xtal_mhz, wait_states));
}

std::string section_with(Single xtal_mhz, const DesignValues& values) {
    SectionIds ids;
    const CheckResults results = checks_at(xtal_mhz, whole(0), values);
    const DesignDevice device{"device", values};
    const SectionChecks checks{device, results, fastest_crystal(whole(0), values).khz};
    return html_section(ids, xtal_mhz, whole(0), computed_timing_table(xtal_mhz, whole(0)),
                        std::span(&checks, 1));
}

std::string id_of(const std::string& section) {
    std::smatch found;
    EXPECT_TRUE(std::regex_search(section, found, std::regex("<section id=\"([^\"]*)\">")));
    return found[1];
}

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(HtmlPage, EachSectionOfAPageHasAnIdOfItsOwn) {
    // 16 twice (as "16" and "&H10" too), 0 wait states twice.
    SectionIds ids;
    std::vector<std::string> found;
    for (int xtal : {16, 16, 12, 16})
        for (int wait : {0, 0}) found.push_back(id_of(section(ids, whole(xtal), whole(wait))));
    EXPECT_EQ(found,
              (std::vector<std::string>{"xtal-16-wait-0", "xtal-16-wait-0-2", "xtal-16-wait-0-3",
                                        "xtal-16-wait-0-4", "xtal-12-wait-0", "xtal-12-wait-0-2",
                                        "xtal-16-wait-0-5", "xtal-16-wait-0-6"}));
    // A new page starts again.
    SectionIds next;
    EXPECT_EQ(id_of(section(next, whole(16), whole(0))), "xtal-16-wait-0");
}

// The one decimal as the screen shows it, then every digit: a reader sees
// which column holds the exact value, and that it is not the shortest text
// of the CSV's exact_ns (83.333336).
TEST(HtmlPage, TheTimingTableHeadsEachColumnByItsText) {
    SectionIds ids;
    const std::string page = section(ids, whole(12), whole(0));
    EXPECT_EQ(count_of(page,
                       "<tr><th>parameter</th><th>ns</th><th>full decimal ns</th>"
                       "<th>description</th><th class=\"work\">formula</th></tr>\n"
                       "<tr><td>TOSC</td><td class=\"number\">83.3</td>"
                       "<td class=\"exact\">83.33333587646484375</td><td>XTAL Cycle Time</td>"
                       "<td class=\"work\">1000 / XTAL = 83.3</td></tr>\n"),
              1u);
}

// Each row's formula and its numbers, in UTF-8 whatever the terminal: at
// 12 MHz 3 × TOSC rounds a tie to 250.
TEST(HtmlPage, TheTimingTableShowsEachFormulaWithItsNumbers) {
    SectionIds ids;
    const std::string page = section(ids, whole(12), whole(0));
    EXPECT_EQ(count_of(page,
                       "<td class=\"work\">3\u00B7TOSC \u2212 55 + 2\u00B7TOSC\u00B7n = "
                       "250.0 \u2212 55 + 0.0 = 195.0</td>"),
              1u);
    EXPECT_EQ(count_of(page, "<td class=\"work\">TOSC + 10 = 83.3 + 10 = 93.3</td>"), 1u);
    // On paper the same text in a table of its own, so that the timing table
    // keeps to its first page, headed again on each page it runs on to.
    EXPECT_EQ(count_of(page,
                       "<table class=\"work\">\n"
                       "<thead><tr><th>parameter</th><th>formula</th></tr></thead>\n"
                       "<tr><td>TOSC</td><td>1000 / XTAL = 83.3</td></tr>\n"),
              1u);
    EXPECT_EQ(count_of(page, "<tr><td>TLHLL max</td><td>TOSC + 10 = 83.3 + 10 = 93.3</td></tr>"),
              1u);
}

// Beside each check its sum: 132.5 available at 16 MHz against 150 ns.
TEST(HtmlPage, TheCheckTableShowsEachChecksSum) {
    DesignValues values;
    values[DesignValue::tACC] = whole(150);
    const std::string page = section_with(whole(16), values);
    EXPECT_EQ(count_of(page, "<th>wait states mend</th><th>sum</th></tr>"), 1u);
    EXPECT_EQ(count_of(page,
                       "<td class=\"work\">TAVDV max 132.5 \u2212 latch 0.0 \u2212 buffer 0.0 = "
                       "132.5 \u2265 tACC 150.0: margin \u221217.5</td></tr>"),
              1u);
}

TEST(HtmlPage, AResultCellIsClassedAsItReads) {
    DesignValues values;
    values[DesignValue::tACC] = whole(150);  // 132.5 available at 16 MHz
    values[DesignValue::tOE] = whole(10);
    const std::string page = section_with(whole(16), values);
    EXPECT_EQ(count_of(page, "<td class=\"fail\">fail</td>"), 1u);
    EXPECT_EQ(count_of(page, "<td class=\"pass\">pass</td>"), 1u);
}

// Two memories on one bus: each its values, its check table and its plots,
// each named by its label.
TEST(HtmlPage, EachMemoryOnTheBusHasItsChecksUnderItsLabel) {
    DesignDevice eprom{"eprom", {}};
    eprom.values[DesignValue::tACC] = whole(150);
    DesignDevice sram{"sram", {}};
    sram.values[DesignValue::tWP] = whole(50);
    sram.values[DesignValue::decoder] = whole(5);
    const CheckResults eprom_checks = checks_at(whole(16), whole(0), eprom.values);
    const CheckResults sram_checks = checks_at(whole(16), whole(0), sram.values);
    const std::vector<SectionChecks> checks = {{eprom, eprom_checks, std::nullopt},
                                               {sram, sram_checks, std::nullopt}};
    SectionIds ids;
    const std::string page =
        html_section(ids, whole(16), whole(0), computed_timing_table(whole(16), whole(0)), checks);
    for (const char* part :
         {"<td>eprom: device tACC</td>", "<td>sram: device tWP</td>",
          "<td>sram: board decoder</td>", "<h3>Design checks: eprom</h3>",
          "<h3>Design checks: sram</h3>", "<h3>Available time against the crystal: eprom</h3>",
          "<h3>Available time against the crystal: sram</h3>"})
        EXPECT_EQ(count_of(page, part), 1u) << part;
    EXPECT_EQ(count_of(page, "<figure>"), 2u);
}

TEST(HtmlPage, APlotsCaptionNamesADotOnlyWhereOneIsDrawn) {
    DesignValues values;
    values[DesignValue::tACC] = whole(100);
    const Single ten_thousand = whole(10000);
    for (Single xtal : {divide(whole(1), ten_thousand), divide(whole(9), ten_thousand),
                        crystal_of_khz(SLOWEST_CRYSTAL_KHZ), whole(16),
                        crystal_of_khz(FASTEST_CRYSTAL_KHZ), whole(1001), whole(16000000)}) {
        const std::string page = section_with(xtal, values);
        const bool plotted = within_searched_crystals(xtal);
        SCOPED_TRACE(id_of(page));
        EXPECT_EQ(count_of(page, "<figure>"), plotted ? 1u : 0u);
        EXPECT_EQ(count_of(page, "<circle class=\"drawn\""), count_of(page, "the dot at "));
        EXPECT_EQ(count_of(page, "<p class=\"no-plot\">No plot: "), plotted ? 0u : 1u);
        if (!plotted) {
            EXPECT_NE(page.find("lies outside the crystals searched for the fastest, 0.001 to "
                                "1000 MHz.</p>"),
                      std::string::npos);
        }
    }
}

// Each cycle's diagram on a page of its own, turned on its side where it
// prints larger so: without a device, both cycles of 16 MHz and 3 wait
// states are wider than a page's width allows for their height. With the
// example EPROM at 12 MHz the read cycle is tall and stands upright, drawn
// at 13/16 of the screen's 2 px to the ns: 827 px wide, it prints 0.2297 mm
// to the px and its labels 8.38 pt high, where 14/16 would make it too wide
// for 8.25 pt.
TEST(HtmlPage, EachCyclePrintsOnAPageOfItsOwnTurnedWhereItIsWide) {
    const std::regex diagram(
        "<div class=\"(diagram[^\"]*)\">\n<svg [^>]* width=\"([0-9]+)\" "
        "height=\"([0-9]+)\" [^>]*data-px-per-ns=\"([0-9.]+)\"");
    DesignValues eprom;
    eprom[DesignValue::tACC] = whole(150);
    eprom[DesignValue::tCE] = whole(150);
    eprom[DesignValue::tOE] = whole(60);
    eprom[DesignValue::tDF] = whole(50);
    SectionIds ids;
    const struct {
        std::string section;
        std::vector<std::string> classes;
    } rows[] = {
        {section(ids, whole(16), whole(3)),
         {"diagram wide 868 657 at 1", "diagram wide 858 627 at 1"}},
        {section_with(whole(12), eprom),
         {"diagram 827 1033 at 1.625", "diagram wide 955 612 at 2"}},
    };
    for (const auto& row : rows) {
        std::vector<std::string> found;
        for (auto it = std::sregex_iterator(row.section.begin(), row.section.end(), diagram);
             it != std::sregex_iterator(); ++it)
            found.push_back((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str() + " at " +
                            (*it)[4].str());
        EXPECT_EQ(found, row.classes);
    }
}

// The page's head: the title given, as text, and the parts under it.
TEST(HtmlPage, TheHeadHoldsTheTitleAsTextAndTheParts) {
    EXPECT_NE(html_head().find("<title>Bus timings of the 8XC196KC</title>"), std::string::npos);
    std::vector<DesignDevice> devices = {{"device", {}}};
    DesignValues& values = devices[0].values;
    values[DesignValue::tACC] = whole(150);
    values[DesignValue::latch] = whole(10);
    const std::string head = html_head("a<b>&", devices);
    EXPECT_NE(head.find("<title>a&lt;b&gt;&amp;</title>"), std::string::npos);
    EXPECT_NE(head.find("<h1>a&lt;b&gt;&amp;</h1>\n<ul class=\"parts\">\n<li>device: tACC 150 "
                        "ns</li>\n<li>board: latch 10 ns</li>\n</ul>\n"),
              std::string::npos);
    EXPECT_EQ(html_head("x", devices).find("<b>"), std::string::npos);
    EXPECT_EQ(html_head(std::nullopt, {}).find("<ul"), std::string::npos);
    // Several devices: each one's values after its label, the board's once
    // where they share it, else each device's after its label.
    devices.push_back({"sram", {}});
    devices[1].values[DesignValue::tWP] = whole(50);
    devices[1].values[DesignValue::latch] = whole(10);
    EXPECT_NE(html_head("x", devices)
                  .find("<li>device device: tACC 150 ns</li>\n<li>device sram: tWP 50 ns</li>\n"
                        "<li>board: latch 10 ns</li>\n</ul>"),
              std::string::npos);
    devices[1].values[DesignValue::decoder] = whole(8);
    EXPECT_NE(html_head("x", devices)
                  .find("<li>board of device: latch 10 ns</li>\n"
                        "<li>board of sram: latch 10 ns, decoder 8 ns</li>\n</ul>"),
              std::string::npos);
}

TEST(HtmlPage, TheMarkupEscapesEachOfItsOwnCharacters) {
    EXPECT_EQ(xml_escaped("a&\""), "a&amp;&quot;");
    EXPECT_EQ(xml_escaped("<tACC> & 'x'"), "&lt;tACC&gt; &amp; 'x'");
}

}  // namespace
}  // namespace acbus::testing
