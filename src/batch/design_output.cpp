/*
 * Writes the design checks and the solver's answers as tables, CSV, JSON or pictures. A run first
 * calls survey_design, which goes through the answers once to report faults, to learn whether the
 * design is met and to measure the solver table's columns. write_design then picks a writer by
 * format and question, and that writer has the answers computed again as it writes, so none are
 * stored between the two. The request must be the same in both calls, because the column widths in
 * the survey fit only the rows made from it. Text is gathered in a TextPieces and flushed at the
 * end.
 */
#include "batch/design_output.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "batch/csv_json_text.h"
#include "batch/line_blocks.h"
#include "design/check_text.h"
#include "design/check_work.h"
#include "pictures/html_page.h"
#include "pictures/timing_picture.h"
#include "print/combination_text.h"
#include "print/number_text.h"

namespace acbus {
namespace {

constexpr std::string_view COLUMN_GAP = "  ";

// What stops the search for a faster crystal at its bound.
constexpr std::string_view CRYSTAL_LIMIT = "crystal limit";

// ---- the table -------------------------------------------------------------

enum class Align { left, right };

// One line of columns `width` wide, two blanks apart, no blanks at its end.
void write_row(std::span<const Align> align, std::span<const std::size_t> width,
               std::span<const std::string> cells, TextPieces& out) {
    std::string text;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (c > 0) text += COLUMN_GAP;
        // `width` and `align` need an entry for each cell. Taking the smaller of the two sizes
        // keeps the unsigned subtraction from wrapping when a cell is wider than its column: a
        // 6-character cell in a column of 9 gets 3 blanks, one of 12 gets none.
        const std::string pad(width[c] - std::min(width[c], cells[c].size()), ' ');
        text += align[c] == Align::right ? pad + cells[c] : cells[c] + pad;
    }
    // For a line of nothing but blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so
    // the whole line is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    out << text << "\n";
}

// The widths that make columns as wide as their widest text.
void widen(std::vector<std::size_t>& width, std::span<const std::string> line) {
    // Widths only grow, and new columns start at 0, so header and rows may be measured in any
    // order with the same outcome.
    if (width.size() < line.size()) width.resize(line.size(), 0);
    for (std::size_t c = 0; c < line.size(); ++c) width[c] = std::max(width[c], line[c].size());
}

// The six cells stand in the order of the header and the alignments in write_check_table; a column
// added here must be added to both of those.
std::vector<std::string> check_row(const CheckResult& r) {
    return {
        std::string(r.check->name),  available_text(r),          required_text(r), margin_text(r),
        std::string(result_word(r)), std::string(mended_word(r))};
}

bool several_devices(const BatchRequest& request) {
    return request.design.devices.size() > 1;
}

// A combination's heading, and with several devices, the device's label.
std::string device_heading(const BatchRequest& request, const Combination& combination,
                           const DesignDevice& device) {
    std::string heading = combination_heading(combination.xtal_mhz, combination.wait_states);
    if (several_devices(request)) heading += ", " + device.label;
    return heading;
}

// The crystal a combination's checks are made at: the fastest of its band.
Single checked_crystal(const BatchRequest& request, Single xtal_mhz) {
    // The writers name this crystal beside the nominal one, and it must be found the same way as
    // in for_each_checked, or the text would name another crystal than the one the checks were
    // made at.
    return fastest_of_band(xtal_mhz, request.design.search.tolerance);
}

// ", checked at 20.002 MHz" where a tolerance moves the crystal checked.
std::string checked_at_words(const BatchRequest& request, Single xtal_mhz) {
    if (!has_tolerance(request.design.search.tolerance)) return "";
    return ", checked at " + shortest_text(checked_crystal(request, xtal_mhz)) + " MHz";
}

// Under each combination's heading a block of checks for each device, in
// columns as wide as the widest text of all of them; with several devices
// each block under its label.
void write_check_table(const BatchRequest& request, TextPieces& out) {
    const std::vector<Align> align = {Align::left,  Align::right, Align::right,
                                      Align::right, Align::left,  Align::left};
    const std::vector<std::string> header = {"check",  "available", "required",
                                             "margin", "result",    "mended"};
    const bool several = several_devices(request);
    for_each_checked(request, [&](const Combination& combination, const TimingTable&,
                                  std::span<const DeviceChecks> devices) {
        // Measured afresh for each combination, so the blocks of its devices line up with one
        // another, but not necessarily with those of the next combination.
        std::vector<std::size_t> width;
        widen(width, header);
        for (const DeviceChecks& device : devices)
            for (const CheckResult& r : device.results.results()) widen(width, check_row(r));
        out << combination_heading(combination.xtal_mhz, combination.wait_states)
            << checked_at_words(request, combination.xtal_mhz) << ", times in ns\n";
        for (std::size_t d = 0; d < devices.size(); ++d) {
            // The blank line goes between device blocks and not before the first, which follows
            // the heading directly.
            if (several)
                out << (d > 0 ? "\n" : "") << "device " << devices[d].device->label << "\n";
            write_row(align, width, header, out);
            for (const CheckResult& r : devices[d].results.results()) {
                write_row(align, width, check_row(r), out);
                if (request.explain) out << "  " << check_work(r, request.charset) << "\n";
            }
        }
        out << "\n";
    });
    // A second walk computes the checks again, so that the summary can follow the last table
    // without any results being kept. It writes one line for each combination and device.
    for_each_checked(request, [&](const Combination& combination, const TimingTable&,
                                  std::span<const DeviceChecks> devices) {
        for (const DeviceChecks& device : devices) {
            std::string line = device_heading(request, combination, *device.device) + ": ";
            if (device.results.all_pass) {
                line += "pass";
            } else {
                line += "fail:";
                // The first failing check follows "fail:" after a blank and the later ones after a
                // comma, as in "fail: address access, data setup" for two checks of those names.
                std::string_view separator = " ";
                for (const CheckResult& r : device.results.results()) {
                    if (r.passes) continue;
                    line += separator;
                    line += r.check->name;
                    separator = ", ";
                }
            }
            out << line << "\n";
        }
    });
}

// A check's name, after the label of its device on the bus's answer.
std::string check_name(const std::optional<CheckResult>& result, std::string_view device = {}) {
    // An empty text stands for no check. It leaves a cell or CSV field blank, and json_name turns
    // it into null.
    if (!result) return std::string();
    return (device.empty() ? "" : std::string(device) + ": ") + std::string(result->check->name);
}

std::string check_margin(const std::optional<CheckResult>& result) {
    return result ? margin_text(*result) : std::string();
}

// The words for what stops a faster crystal: a check, or the search's bound.
std::string limit_name(const WaitStateAnswer& a) {
    // The bound is looked at first, so its words are given even if the answer also holds a
    // limiting check. With neither, the text is empty.
    return a.answer.at_crystal_limit ? std::string(CRYSTAL_LIMIT)
                                     : check_name(a.answer.limited_by, a.limited_by_device);
}

// The band's fastest crystal of an answer, nothing without one.
std::optional<Single> answer_checked_at(const BatchRequest& request, const FastestCrystal& answer) {
    if (!answer.khz) return std::nullopt;
    // The solver's answer is a nominal crystal in kHz; it is turned into MHz before the band's
    // fastest is taken from it.
    return checked_crystal(request, crystal_of_khz(*answer.khz));
}

// The solver's answers, one line each, in columns as wide as the widest
// text of all of them: the survey measures them, and the answers are
// computed again to be written. With several devices the second column names
// the device; the last column, the crystal checked, is there only with a
// tolerance.
using SolverRow = std::vector<std::string>;
using SolverWidths = std::vector<std::size_t>;

// Always has the alignment of the "checked at" column at its end, even when solver_row leaves that
// column out: write_row goes by the number of cells, so the surplus entry is never read. The
// device column must go in at the same place as in solver_row.
std::vector<Align> solver_align(const BatchRequest& request) {
    std::vector<Align> align = {Align::right, Align::right, Align::left,
                                Align::right, Align::left,  Align::right};
    if (several_devices(request)) align.insert(align.begin() + 1, Align::left);
    return align;
}

// Headers and rows both pass through here, which keeps their columns matched. The five cells given
// become six with several devices or with a tolerance, and seven with both. `row` must not be
// empty, since the device goes in after its first cell.
SolverRow solver_row(const BatchRequest& request, SolverRow row, std::string_view device,
                     std::string checked) {
    if (several_devices(request)) row.insert(row.begin() + 1, std::string(device));
    if (has_tolerance(request.design.search.tolerance)) row.push_back(std::move(checked));
    return row;
}

SolverRow fewest_header(const BatchRequest& request) {
    return solver_row(request,
                      {"XTAL FREQ", "WAIT STATES", "least margin", "margin ns", "needed for"},
                      "device", "checked at");
}

SolverRow fewest_row(const BatchRequest& request, const CrystalAnswer& a) {
    // A crystal for which none of the counts tried will do still gets a row, with "none" as its
    // count, and its other cells show whatever checks the answer holds.
    return solver_row(
        request,
        {free_format_trimmed(a.xtal_mhz) + " MHz",
         a.answer.wait_states ? free_format_trimmed(*a.answer.wait_states) : "none",
         check_name(a.answer.deciding, a.deciding_device), check_margin(a.answer.deciding),
         check_name(a.answer.needed_for, a.needed_for_device)},
        a.device, shortest_text(checked_crystal(request, a.xtal_mhz)) + " MHz");
}

SolverRow fastest_header(const BatchRequest& request) {
    return solver_row(request,
                      {"WAIT STATES", "fastest XTAL", "least margin", "margin ns", "limited by"},
                      "device", "checked at");
}

SolverRow fastest_row(const BatchRequest& request, const WaitStateAnswer& a) {
    // Empty when no crystal was found; the row then says "none" and leaves its "checked at" cell
    // blank, to be trimmed off by write_row.
    const std::optional<Single> checked = answer_checked_at(request, a.answer);
    return solver_row(request,
                      {free_format_trimmed(a.wait_states),
                       a.answer.khz ? khz_text(*a.answer.khz) + " MHz" : "none",
                       check_name(a.answer.binding, a.binding_device),
                       check_margin(a.answer.binding), limit_name(a)},
                      a.device, checked ? shortest_text(*checked) + " MHz" : "");
}

void write_fewest_table(const BatchRequest& request, const SolverWidths& widths, TextPieces& out) {
    const std::vector<Align> align = solver_align(request);
    // The widths come from the survey, which measured this header and the same rows. Widths left
    // empty, as after a survey of another question, would be read past their end.
    write_row(align, widths, fewest_header(request), out);
    for_each_fewest(request, [&](const CrystalAnswer& a) {
        write_row(align, widths, fewest_row(request, a), out);
    });
}

void write_fastest_table(const BatchRequest& request, const SolverWidths& widths, TextPieces& out) {
    const std::vector<Align> align = solver_align(request);
    // The alignments serve both solver tables, since their columns are of the same kinds in the
    // same places: two numbers, a check, a margin and a name.
    write_row(align, widths, fastest_header(request), out);
    for_each_fastest(request, [&](const WaitStateAnswer& a) {
        write_row(align, widths, fastest_row(request, a), out);
    });
}

// ---- CSV and JSON ----------------------------------------------------------

std::string exact_or_empty(const std::optional<CheckResult>& result) {
    // CSV gets the margin from shortest_text, where the table's check_margin takes the rounded
    // margin_text.
    return result ? shortest_text(result->margin_ns) : std::string();
}

// A check's fields before its times and after them, for each result.
struct CheckCsvParts {
    std::vector<BlockText> name;                 // by check: "address access,"
    std::vector<std::array<BlockText, 2>> ends;  // by check, failing and passing
    std::size_t longest = 0;                     // of a name and an end together
};

// Prepares the texts that do not change from line to line. Both vectors follow the order of
// design_checks(), because write_check_csv finds a check's entry by its position there.
CheckCsvParts check_csv_parts() {
    CheckCsvParts parts;
    for (const DesignCheck& check : design_checks()) {
        parts.name.emplace_back(csv_field(check.name) + ",");
        const auto end = [&](bool passes) {
            CheckResult result;
            result.check = &check;
            result.passes = passes;
            return BlockText("," + std::string(result_word(result)) + "," +
                             std::string(mended_word(result)) + ",");
        };
        // Failing first and passing second, to match the index `r.passes ? 1 : 0` used when a line
        // is written.
        parts.ends.push_back({end(false), end(true)});
        // A name is added to the longer of its own two ends, and the largest sum is kept. "address
        // access," has 15 characters; with ends of 8 and 10 it counts as 25.
        parts.longest = std::max(
            parts.longest, parts.name.back().length() + std::max(parts.ends.back()[0].length(),
                                                                 parts.ends.back()[1].length()));
    }
    return parts;
}

void write_check_csv(const BatchRequest& request, TextPieces& out) {
    out << csv_header(CHECK_FIELDS);
    // Each line is put together in one piece, in place, and handed on whole;
    // a check's required time is the same in every combination, and a
    // device's label on every line of it.
    const CheckCsvParts parts = check_csv_parts();
    // In the order of the request's devices, so that a device's distance from the start of that
    // vector is also the index of its label.
    std::vector<BlockText> labels;
    std::size_t longest_label = 0;
    for (const DesignDevice& device : request.design.devices) {
        labels.emplace_back(csv_field(device.label) + ",");
        longest_label = std::max(longest_label, labels.back().length());
    }
    // The most a line can take apart from its combination's own texts: a name with its end, a
    // label, three numbers, the two commas written singly, and BLOCK - 1 characters to spare for
    // put_blocks. The other commas are already part of the prepared texts. A field added to the
    // line must be added here too, or the line could overrun its room.
    const std::size_t line_room =
        parts.longest + longest_label + 3 * SHORTEST_TEXT_ROOM + 2 + BLOCK - 1;
    // The text of a required time is written straight into the space RecentTexts keeps for it, so
    // the longest number must fit there.
    static_assert(SHORTEST_TEXT_ROOM <= RECENT_TEXT_ROOM);
    // Keyed by the bits of the number rather than its value, so that 0.0 and -0.0, which compare
    // equal, do not share a text.
    RecentTexts<std::uint64_t> required;
    for_each_checked(request, [&](const Combination& combination, const TimingTable&,
                                  std::span<const DeviceChecks> devices) {
        // The crystal and count open each line of the combination and the crystal checked closes
        // it, so both are put together once here and not once for each check.
        const BlockText entries(csv_field(free_format_trimmed(combination.xtal_mhz)) + ',' +
                                csv_field(free_format_trimmed(combination.wait_states)) + ',');
        const BlockText checked(
            csv_field(shortest_text(checked_crystal(request, combination.xtal_mhz))) +
            std::string(CSV_LINE_END));
        for (const DeviceChecks& device : devices) {
            // The subtraction is valid because for_each_checked points into this same device
            // vector and not at copies.
            const BlockText& label =
                labels[static_cast<std::size_t>(device.device - request.design.devices.data())];
            for (const CheckResult& r : device.results.results()) {
                // Likewise a position in design_checks(), which check_csv_parts followed when it
                // filled `parts`.
                const auto check = static_cast<std::size_t>(r.check - design_checks().data());
                // Room for the longest possible line is asked for before anything is written, as
                // the writes below do not test for space. Each returns the place after its text,
                // where the next begins, and out.keep is given the end of the line. The fields
                // must come in the order of CHECK_FIELDS.
                char* at = put_blocks(out.room(entries.length() + line_room + checked.length()),
                                      entries.view());
                at = put_blocks(at, parts.name[check].view());
                at = write_shortest_text(r.available_ns, at);
                *at++ = ',';
                // The number is turned into text only when RecentTexts has none for it; otherwise
                // the kept text is copied.
                at = put_blocks(
                    at, required.of(std::bit_cast<std::uint64_t>(r.required_ns), [&](char* text) {
                        return write_shortest_text(r.required_ns, text);
                    }));
                *at++ = ',';
                at = write_shortest_text(r.margin_ns, at);
                // This text brings the commas before, between and after its two words, so the
                // label can follow at once.
                at = put_blocks(at, parts.ends[check][r.passes ? 1 : 0].view());
                at = put_blocks(at, label.view());
                out.keep(put_blocks(at, checked.view()));
            }
        }
    });
}

void write_fewest_csv(const BatchRequest& request, TextPieces& out) {
    out << csv_header(FEWEST_WAIT_STATES_FIELDS);
    for_each_fewest(request, [&](const CrystalAnswer& a) {
        // The fields must keep the order of FEWEST_WAIT_STATES_FIELDS. One without a value is left
        // empty but keeps its comma, so the number of fields is the same on each line. Names,
        // labels and entries go through csv_field, since any comma in them would otherwise split
        // the field.
        out << csv_field(free_format_trimmed(a.xtal_mhz)) << ","
            << (a.answer.wait_states ? csv_field(free_format_trimmed(*a.answer.wait_states)) : "")
            << "," << csv_field(check_name(a.answer.deciding, a.deciding_device)) << ","
            << exact_or_empty(a.answer.deciding) << ","
            << csv_field(check_name(a.answer.needed_for, a.needed_for_device)) << ","
            << csv_field(a.device) << ","
            << csv_field(shortest_text(checked_crystal(request, a.xtal_mhz))) << CSV_LINE_END;
    });
}

void write_fastest_csv(const BatchRequest& request, TextPieces& out) {
    out << csv_header(FASTEST_CRYSTAL_FIELDS);
    for_each_fastest(request, [&](const WaitStateAnswer& a) {
        // Without a crystal both the crystal and the crystal checked are empty, while the count,
        // the device and any check names are still written in their places.
        const std::optional<Single> checked = answer_checked_at(request, a.answer);
        out << csv_field(free_format_trimmed(a.wait_states)) << ","
            << (a.answer.khz ? khz_text(*a.answer.khz) : "") << ","
            << csv_field(check_name(a.answer.binding, a.binding_device)) << ","
            << exact_or_empty(a.answer.binding) << "," << csv_field(limit_name(a)) << ","
            << csv_field(a.device) << "," << (checked ? csv_field(shortest_text(*checked)) : "")
            << CSV_LINE_END;
    });
}

std::string json_or_null(const std::optional<std::string>& number) {
    // The text goes in without quotes, so it must already be a number as JSON has it; callers pass
    // free-format text through json_number first.
    return number ? *number : "null";
}

// A check's name, or null where there is none.
std::string json_name(const std::string& name) {
    return name.empty() ? "null" : json_string(name);
}

void write_check_json(const BatchRequest& request, TextPieces& out) {
    // Constructing this writes the opening bracket, and nothing writes the closing one but
    // close(), so each JSON writer must end with that call. With no objects between them the
    // output is "[", a line end and "]".
    JsonLines lines(out);
    for_each_checked(request, [&](const Combination& combination, const TimingTable&,
                                  std::span<const DeviceChecks> devices) {
        // Built once for each combination, as is the crystal checked. Free-format numbers need
        // json_number, which turns ".5" into "0.5".
        const std::string entries =
            "\"xtal_mhz\": " + json_number(free_format_trimmed(combination.xtal_mhz)) +
            ", \"wait_states\": " + json_number(free_format_trimmed(combination.wait_states));
        const std::string checked = ", \"xtal_worst_mhz\": " +
                                    shortest_text(checked_crystal(request, combination.xtal_mhz));
        for (const DeviceChecks& device : devices) {
            const std::string label = ", \"device\": " + json_string(device.device->label);
            for (const CheckResult& r : device.results.results())
                lines.object(entries + ", \"check\": " + json_string(r.check->name) +
                             ", \"available_ns\": " + shortest_text(r.available_ns) +
                             ", \"required_ns\": " + shortest_text(r.required_ns) +
                             ", \"margin_ns\": " + shortest_text(r.margin_ns) +
                             ", \"result\": " + json_string(result_word(r)) +
                             ", \"mended_by_wait_states\": " + json_string(mended_word(r)) + label +
                             checked);
        }
    });
    lines.close();
}

std::string json_check(const std::optional<CheckResult>& result, std::string_view device) {
    // Starts with a comma, so it can only follow another field. Both values hang on the result
    // being there: either a name and a margin, or null twice.
    return ", \"check\": " + (result ? json_string(check_name(result, device)) : "null") +
           ", \"margin_ns\": " + (result ? shortest_text(result->margin_ns) : "null");
}

void write_fewest_json(const BatchRequest& request, TextPieces& out) {
    JsonLines lines(out);
    for_each_fewest(request, [&](const CrystalAnswer& a) {
        // Stays empty when no count will do, and json_or_null then writes null where the table has
        // "none".
        std::optional<std::string> wait;
        if (a.answer.wait_states) wait = json_number(free_format_trimmed(*a.answer.wait_states));
        lines.object("\"xtal_mhz\": " + json_number(free_format_trimmed(a.xtal_mhz)) +
                     ", \"wait_states\": " + json_or_null(wait) +
                     json_check(a.answer.deciding, a.deciding_device) + ", \"needed_for\": " +
                     json_name(check_name(a.answer.needed_for, a.needed_for_device)) +
                     ", \"device\": " + json_string(a.device) + ", \"xtal_worst_mhz\": " +
                     shortest_text(checked_crystal(request, a.xtal_mhz)));
    });
    lines.close();
}

void write_fastest_json(const BatchRequest& request, TextPieces& out) {
    JsonLines lines(out);
    for_each_fastest(request, [&](const WaitStateAnswer& a) {
        std::optional<std::string> xtal;
        std::optional<std::string> checked;
        if (a.answer.khz) xtal = khz_text(*a.answer.khz);
        // Filled only when the answer has a crystal, so "xtal_mhz" and "xtal_worst_mhz" are either
        // both numbers or both null.
        if (auto at = answer_checked_at(request, a.answer)) checked = shortest_text(*at);
        lines.object("\"wait_states\": " + json_number(free_format_trimmed(a.wait_states)) +
                     ", \"xtal_mhz\": " + json_or_null(xtal) +
                     json_check(a.answer.binding, a.binding_device) + ", \"limited_by\": " +
                     json_name(limit_name(a)) + ", \"device\": " + json_string(a.device) +
                     ", \"xtal_worst_mhz\": " + json_or_null(checked));
    });
    lines.close();
}

// ---- the pictures ------------------------------------------------------------

void write_check_pictures(const BatchRequest& request, TextPieces& out) {
    const bool page = request.format == OutputFormat::html;
    // A page has one head, a section for each combination and one tail. For SVG neither head nor
    // tail is written, just the drawing of each combination.
    if (page) out << html_head(request.title, request.design.devices);
    // Kept outside the walk, so that the sections of one page share it.
    SectionIds ids;
    std::vector<SectionChecks> sections;
    for_each_checked(request, [&](const Combination& combination, const TimingTable& table,
                                  std::span<const DeviceChecks> devices) {
        // The timings drawn are those the checks were made on.
        const Single checked = checked_crystal(request, combination.xtal_mhz);
        // The drawing is given the crystal checked, to agree with its table; the page's section
        // further down is given the nominal crystal together with that same table.
        if (!page) {
            out << timing_svg(checked, combination.wait_states, table, devices, request.title);
            return;
        }
        // Emptied for each combination, so that a section shows only its own devices; the vector's
        // storage is used again.
        sections.clear();
        // For a page the solver runs as well, once for each device in each combination, to give
        // the fastest crystal at that wait-state count beside the checks. This makes a page more
        // work than a drawing of the same combinations.
        for (const DeviceChecks& device : devices)
            sections.push_back({*device.device, device.results,
                                fastest_crystal(combination.wait_states, device.device->values,
                                                request.design.search)
                                    .khz,
                                request.design.search});
        out << html_section(ids, combination.xtal_mhz, combination.wait_states, table, sections,
                            request.title);
    });
    if (page) out << html_tail();
}

}  // namespace

DesignSurvey survey_design(const BatchRequest& request, const DesignFault& fault) {
    DesignSurvey survey;
    // Handing on a callback that is never empty makes the walks report faults and continue instead
    // of throwing. `fault` itself must hold a function, as it is called without a test. A fault
    // sets `faulted` and leaves `all_met` alone, so a caller has to look at both.
    const DesignFault noted = [&](const std::string& values, int error_code) {
        survey.faulted = true;
        fault(values, error_code);
    };
    switch (design_question(request)) {
        case DesignQuestion::checks:
            for_each_checked(
                request,
                [&](const Combination&, const TimingTable&, std::span<const DeviceChecks> devices) {
                    // Once a combination fails, `all_met` stays false whatever the later ones
                    // give. The checks need no widths here, because write_check_table measures its
                    // own.
                    survey.all_met = survey.all_met && all_devices_pass(devices);
                },
                noted);
            break;
        case DesignQuestion::fewest_wait_states:
            // The header is measured first, so that a column is never narrower than its heading,
            // even if all the answers are shorter or there are none.
            widen(survey.widths_, fewest_header(request));
            for_each_fewest(
                request,
                [&](const CrystalAnswer& a) {
                    // An answer without a count means the design is not met. With several devices
                    // this goes for the bus's answer as well as for each device's own.
                    survey.all_met = survey.all_met && a.answer.wait_states.has_value();
                    widen(survey.widths_, fewest_row(request, a));
                },
                noted);
            break;
        case DesignQuestion::fastest_crystal:
            widen(survey.widths_, fastest_header(request));
            for_each_fastest(
                request,
                [&](const WaitStateAnswer& a) {
                    // As with the counts, an answer without a crystal clears `all_met`; one that
                    // stopped at the search's bound has a crystal and does not.
                    survey.all_met = survey.all_met && a.answer.khz.has_value();
                    widen(survey.widths_, fastest_row(request, a));
                },
                noted);
            break;
    }
    return survey;
}

void write_design(const BatchRequest& request, const DesignSurvey& survey,
                  const TextOutput& output) {
    // No fault callback goes to the walks from here on, so a RuntimeError while writing reaches
    // the caller, perhaps after part of the text is out. The survey is what finds such faults
    // beforehand.
    TextPieces out{output, {}};
    const DesignQuestion question = design_question(request);
    switch (request.format) {
        case OutputFormat::csv:
            if (question == DesignQuestion::checks) write_check_csv(request, out);
            if (question == DesignQuestion::fewest_wait_states) write_fewest_csv(request, out);
            if (question == DesignQuestion::fastest_crystal) write_fastest_csv(request, out);
            break;
        case OutputFormat::json:
            if (question == DesignQuestion::checks) write_check_json(request, out);
            if (question == DesignQuestion::fewest_wait_states) write_fewest_json(request, out);
            if (question == DesignQuestion::fastest_crystal) write_fastest_json(request, out);
            break;
        case OutputFormat::table:
        case OutputFormat::report:  // refused with --device; the table stands in
            if (question == DesignQuestion::checks) write_check_table(request, out);
            if (question == DesignQuestion::fewest_wait_states)
                write_fewest_table(request, survey.widths_, out);
            if (question == DesignQuestion::fastest_crystal)
                write_fastest_table(request, survey.widths_, out);
            break;
        case OutputFormat::svg:
        case OutputFormat::html:  // refused with --solve
            // The question is not looked at: the pictures show checks, and --solve has been
            // refused for these formats by now.
            write_check_pictures(request, out);
            break;
        case OutputFormat::vcd:  // refused with --device
            break;
    }
    // Hands on what is still gathered in `out`; an exception from a writer skips this call.
    out.flush();
}

}  // namespace acbus
