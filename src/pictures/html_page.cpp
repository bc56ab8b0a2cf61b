#include "pictures/html_page.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "design/check_text.h"
#include "design/check_work.h"
#include "design/design_solver.h"
#include "pictures/check_pictures.h"
#include "pictures/diagram_layout.h"
#include "pictures/paper_fit.h"
#include "pictures/picture_title.h"
#include "pictures/plot_layout.h"
#include "pictures/plot_writer.h"
#include "pictures/svg_writer.h"
#include "pictures/timing_picture.h"
#include "print/combination_text.h"
#include "print/number_text.h"
#include "timings/timing_calculation.h"
#include "timings/timing_work.h"

namespace acbus {
namespace {

constexpr std::string_view STYLE = R"(
body{font-family:sans-serif;color:black;background:white;margin:16px}
h1{font-size:20px}
h2{font-size:17px;border-top:1px solid black;padding-top:8px;margin-top:28px}
h3{font-size:14px;margin:18px 0 6px}
table{border-collapse:collapse;font-size:13px}
th,td{padding:2px 10px 2px 0;text-align:left;vertical-align:top}
th{border-bottom:1px solid black}
td.number{text-align:right;font-family:monospace;overflow-wrap:anywhere}
td.exact{font-family:monospace;overflow-wrap:anywhere}
td.work{font-family:monospace;font-size:12px}
table.work{display:none}
table.inputs td.number{padding-right:24px}
td.pass{color:#0d6b0d}
td.fail{color:#b01010;font-weight:bold}
figure{display:inline-block;margin:6px 18px 6px 0}
figcaption{font-size:12px;max-width:440px}
)";

// Last, after the plots' rules: what a printed page changes. The margins
// suit A4 and Letter alike; a section's inputs and timings fill its first
// page, each cycle's diagram a page of its own, shrunk to the room the page
// has if need be, and no heading is left at the foot of a page.
std::string print_style() {
    const auto mm = [](double length) { return std::to_string(static_cast<int>(length)) + "mm"; };
    return "@page{margin:" + mm(PAPER_MARGIN_MM) +
           "}\n"
           "@media print{body{margin:0}svg{max-width:100%;height:auto}figure{break-inside:avoid}\n"
           "h1,h2,h3{break-after:avoid}tr{break-inside:avoid}table{font-size:11px}"
           "th,td{padding:1px 8px 1px 0}\n"
           "h3{margin:10px 0 4px}section+section{break-before:page}\n"
           "h2{border-top:none;margin-top:0}\n"
           ".diagram{break-before:page;break-after:page;break-inside:avoid;margin:0}\n"
           ".diagram svg{width:auto;height:auto;max-width:100%;max-height:" +
           mm(PAPER_LONG_MM) +
           "}\n.diagram.wide{page:wide}.diagram.wide svg{max-height:" + mm(PAPER_TURNED_SHORT_MM) +
           "}\n"
           "table.timings .work{display:none}table.work{display:table}}\n"
           "@page wide{size:landscape}\n";
}

std::string cell(std::string_view text, std::string_view css_class = {}) {
    std::string out = "<td";
    if (!css_class.empty()) out += " class=\"" + std::string(css_class) + "\"";
    return out + ">" + xml_escaped(text) + "</td>";
}

// The values a row of the inputs holds side by side, so that a section's
// inputs and its timing table print on its first page even with every device
// and board value given.
constexpr std::size_t INPUTS_PER_ROW = 3;

// Each (name, value) pair a cell of its own, INPUTS_PER_ROW to a row.
std::string input_rows(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string out;
    for (std::size_t i = 0; i < pairs.size(); i += INPUTS_PER_ROW) {
        out += "<tr>";
        for (std::size_t k = i; k < std::min(pairs.size(), i + INPUTS_PER_ROW); ++k)
            out += cell(pairs[k].first) + cell(pairs[k].second, "number");
        out += "</tr>\n";
    }
    return out;
}

std::string inputs(Single xtal_mhz, Single wait_states, std::span<const SectionChecks> checks) {
    std::string out = "<h3>Inputs</h3>\n<table class=\"inputs\">\n";
    std::vector<std::pair<std::string, std::string>> combination = {
        {"crystal", free_format_trimmed(xtal_mhz) + " MHz"},
        {"wait states", free_format_trimmed(wait_states)}};
    // The band is the run's, the same for every device.
    if (!checks.empty() && has_tolerance(checks.front().search.tolerance))
        combination.emplace_back(
            "crystal checked, the fastest of its band",
            shortest_text(fastest_of_band(xtal_mhz, checks.front().search.tolerance)) + " MHz");
    out += input_rows(combination);
    for (const SectionChecks& device : checks) {
        // With several devices, each value after its device's label.
        const std::string named = checks.size() > 1 ? device.device.label + ": " : "";
        for (const ValueSource source : {ValueSource::device, ValueSource::board}) {
            std::vector<std::pair<std::string, std::string>> given;
            for (const ValueName& name : value_names())
                if (name.source == source && device.device.values[name.value])
                    given.emplace_back(
                        named + (source == ValueSource::device ? "device " : "board ") +
                            std::string(name.name),
                        free_format_trimmed(*device.device.values[name.value]) + " ns");
            out += input_rows(given);
        }
    }
    return out + "</table>\n";
}

// Each row's work, by the calculation's own steps for the crystal the table
// was computed at and the section's wait states: a column of the table on
// the screen; on paper, where the table must fit its first page, a table of
// its own after it.
std::string timing_table(Single xtal_mhz, Single wait_states, const TimingTable& table) {
    std::string out =
        "<h3>Timings</h3>\n<table class=\"timings\">\n<tr><th>parameter</th><th>ns</th>"
        "<th>full decimal ns</th><th>description</th><th class=\"work\">formula</th></tr>\n";
    // Its head repeats on each page it runs on to.
    std::string printed =
        "<table class=\"work\">\n<thead><tr><th>parameter</th><th>formula</th></tr></thead>\n";
    const Single tosc_ns = compute_tosc(xtal_mhz);
    for (const TimingRow& row : parameter_rows(table)) {
        const std::string work =
            timing_work(row, timing_steps(row, tosc_ns, wait_states), MessageCharset::utf8);
        out += "<tr>" + cell(trimmed(row.label)) +
               cell(trimmed(field_text(row.value_ns)), "number") +
               cell(full_decimal(row.value_ns), "exact") + cell(row.description) +
               cell(work, "work") + "</tr>\n";
        printed += "<tr>" + cell(trimmed(row.label)) + cell(work) + "</tr>\n";
    }
    return out + "</table>\n" + printed + "</table>\n";
}

std::string check_table(const CheckResults& results, std::string_view device) {
    std::string out =
        "<h3>Design checks" + xml_escaped(device) +
        "</h3>\n<table class=\"checks\">\n<thead><tr><th>check</th><th>available ns</th>"
        "<th>required ns</th><th>margin ns</th><th>result</th><th>wait states mend</th>"
        "<th>sum</th></tr></thead>\n";
    std::string failing;
    for (const CheckResult& r : results.results()) {
        const std::string_view result = result_word(r);
        out += "<tr>" + cell(r.check->name) + cell(available_text(r), "number") +
               cell(required_text(r), "number") + cell(margin_text(r), "number") +
               cell(result, result) + cell(mended_word(r)) +
               cell(check_work(r, MessageCharset::utf8), "work") + "</tr>\n";
        if (!r.passes) failing += (failing.empty() ? "" : ", ") + std::string(r.check->name);
    }
    out += "</table>\n<p class=\"verdict\">";
    out += results.all_pass ? "pass" : "fail: " + xml_escaped(failing);
    return out + "</p>\n";
}

std::string plots(Single xtal_mhz, Single wait_states, const SectionChecks& checks,
                  std::string_view device) {
    std::string out = "<h3>Available time against the crystal" + xml_escaped(device) + "</h3>\n";
    if (!within_searched_crystals(xtal_mhz, checks.search.fastest_khz))
        return out + "<p class=\"no-plot\">No plot: " + xml_escaped(free_format_trimmed(xtal_mhz)) +
               " MHz lies outside the crystals searched for the fastest, " +
               khz_text(SLOWEST_CRYSTAL_KHZ) + " to " + khz_text(checks.search.fastest_khz) +
               " MHz.</p>\n";
    const std::string fastest =
        checks.fastest_khz
            ? "the fastest crystal with which every check passes, " +
                  khz_text(*checks.fastest_khz) + " MHz, dotted"
            : "no crystal from " + khz_text(SLOWEST_CRYSTAL_KHZ) + " MHz passes every check";
    for (const CheckPlot& plot : check_plots(xtal_mhz, wait_states, checks.device.values,
                                             checks.results, checks.fastest_khz, checks.search)) {
        const PlotDrawing drawing = lay_out_plot(plot);
        const std::string dot =
            drawing.drawn ? ", the dot at " + xml_escaped(free_format_trimmed(xtal_mhz)) + " MHz"
                          : "";
        out += "<figure>\n" + plot_svg(drawing) + "<figcaption>" + xml_escaped(plot.check) +
               ": the available time at " + wait_states_text(wait_states) + " (the line" + dot +
               "); " + xml_escaped(plot.required_label) + " required, dashed; " + fastest +
               ".</figcaption>\n</figure>\n";
    }
    return out;
}

}  // namespace

std::string html_head(std::optional<std::string_view> title,
                      std::span<const DesignDevice> devices) {
    const std::string heading = xml_escaped(title.value_or(DEFAULT_PAGE_TITLE));
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + heading +
        "</title>\n<style>" + std::string(STYLE) + std::string(PLOT_STYLE) + print_style() +
        "</style>\n</head>\n<body>\n<h1>" + heading + "</h1>\n";
    const std::vector<std::string> parts = parts_lines(devices);
    if (parts.empty()) return out;
    out += "<ul class=\"parts\">\n";
    for (const std::string& line : parts) out += "<li>" + xml_escaped(line) + "</li>\n";
    return out + "</ul>\n";
}

std::string html_tail() {
    return "</body>\n</html>\n";
}

std::string html_section(SectionIds& ids, Single xtal_mhz, Single wait_states,
                         const TimingTable& table, std::span<const SectionChecks> checks,
                         std::optional<std::string_view> title) {
    const std::string heading = combination_heading(xtal_mhz, wait_states);
    // A first id ends in the wait states, a whole number, so that no id with
    // a count after it is another section's first.
    std::string id =
        "xtal-" + free_format_trimmed(xtal_mhz) + "-wait-" + free_format_trimmed(wait_states);
    if (const int count = ++ids.taken[id]; count > 1) id += "-" + std::to_string(count);
    std::string out =
        "<section id=\"" + xml_escaped(id) + "\">\n<h2>" + xml_escaped(heading) + "</h2>\n";
    out += inputs(xtal_mhz, wait_states, checks);
    // With a tolerance the table was computed at the fastest crystal of the
    // band, and its work is shown from that crystal's steps.
    const Single timed_at =
        checks.empty() ? xtal_mhz : fastest_of_band(xtal_mhz, checks.front().search.tolerance);
    out += timing_table(timed_at, wait_states, table);
    std::vector<DeviceChecks> drawn;
    for (const SectionChecks& device : checks) drawn.push_back({&device.device, device.results});
    // With several devices, a device at a time, so that each cycle's diagram
    // with one memory's lanes and checks prints whole on a page of its own
    // with labels large enough to read.
    std::vector<std::span<const DeviceChecks>> groups;
    if (drawn.size() > 1)
        for (const DeviceChecks& device : drawn) groups.push_back(std::span(&device, 1));
    else
        groups.push_back(drawn);
    for (std::span<const DeviceChecks> group : groups) {
        DiagramContent content = diagram_content(xtal_mhz, wait_states, table, group);
        if (drawn.size() > 1) content.heading += ": " + group.front().device->label;
        const std::string picture = picture_title(xtal_mhz, wait_states, group, title);
        for (CycleKind kind : {CycleKind::read, CycleKind::write}) {
            const Diagram alone = paper_diagram(cycle_content(content, kind), title.value_or(""));
            const std::string_view name = kind == CycleKind::read ? "Read" : "Write";
            out += std::string(prints_wide(alone) ? "<div class=\"diagram wide\">\n"
                                                  : "<div class=\"diagram\">\n") +
                   svg_element(alone, std::string(name) + " cycle: " + picture) + "</div>\n";
        }
    }
    for (const SectionChecks& device : checks) {
        const std::string named = checks.size() > 1 ? ": " + device.device.label : std::string();
        out += check_table(device.results, named);
        if (device.results.count > 0) out += plots(xtal_mhz, wait_states, device, named);
    }
    return out + "</section>\n";
}

}  // namespace acbus
