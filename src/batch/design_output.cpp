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
        const std::string pad(width[c] - std::min(width[c], cells[c].size()), ' ');
        text += align[c] == Align::right ? pad + cells[c] : cells[c] + pad;
    }
    text.erase(text.find_last_not_of(' ') + 1);
    out << text << "\n";
}

// Columns as wide as their widest text: the few lines of one combination's
// checks, each line followed by its text under it where it has one, indented
// and outside the columns.
void write_columns(const std::vector<Align>& align,
                   const std::vector<std::vector<std::string>>& lines,
                   const std::vector<std::string>& under, TextPieces& out) {
    std::vector<std::size_t> width(align.size(), 0);
    for (const auto& line : lines)
        for (std::size_t c = 0; c < line.size(); ++c) width[c] = std::max(width[c], line[c].size());
    for (std::size_t l = 0; l < lines.size(); ++l) {
        write_row(align, width, lines[l], out);
        if (l < under.size() && !under[l].empty()) out << "  " << under[l] << "\n";
    }
}

// The crystal a combination's checks are made at: the fastest of its band.
Single checked_crystal(const BatchRequest& request, Single xtal_mhz) {
    return fastest_of_band(xtal_mhz, request.design.search.tolerance);
}

// ", checked at 20.002 MHz" where a tolerance moves the crystal checked.
std::string checked_at_words(const BatchRequest& request, Single xtal_mhz) {
    if (!has_tolerance(request.design.search.tolerance)) return "";
    return ", checked at " + shortest_text(checked_crystal(request, xtal_mhz)) + " MHz";
}

void write_check_table(const BatchRequest& request, TextPieces& out) {
    const std::vector<Align> align = {Align::left,  Align::right, Align::right,
                                      Align::right, Align::left,  Align::left};
    for_each_checked(request, [&](const Combination& combination, const TimingTable&,
                                  const CheckResults& checks) {
        out << combination_heading(combination.xtal_mhz, combination.wait_states)
            << checked_at_words(request, combination.xtal_mhz) << ", times in ns\n";
        std::vector<std::vector<std::string>> lines = {
            {"check", "available", "required", "margin", "result", "mended"}};
        std::vector<std::string> work = {""};
        for (const CheckResult& r : checks.results()) {
            lines.push_back({std::string(r.check->name), available_text(r), required_text(r),
                             margin_text(r), std::string(result_word(r)),
                             std::string(mended_word(r))});
            if (request.explain) work.push_back(check_work(r, request.charset));
        }
        write_columns(align, lines, work, out);
        out << "\n";
    });
    for_each_checked(request, [&](const Combination& combination, const TimingTable&,
                                  const CheckResults& checks) {
        std::string line =
            combination_heading(combination.xtal_mhz, combination.wait_states) + ": ";
        if (checks.all_pass) {
            line += "pass";
        } else {
            line += "fail:";
            std::string_view separator = " ";
            for (const CheckResult& r : checks.results()) {
                if (r.passes) continue;
                line += separator;
                line += r.check->name;
                separator = ", ";
            }
        }
        out << line << "\n";
    });
}

std::string check_name(const std::optional<CheckResult>& result) {
    return result ? std::string(result->check->name) : std::string();
}

std::string check_margin(const std::optional<CheckResult>& result) {
    return result ? margin_text(*result) : std::string();
}

// The words for what stops a faster crystal: a check, or the search's bound.
std::string limit_name(const FastestCrystal& answer) {
    return answer.at_crystal_limit ? std::string(CRYSTAL_LIMIT) : check_name(answer.limited_by);
}

// The band's fastest crystal of an answer, nothing without one.
std::optional<Single> answer_checked_at(const BatchRequest& request, const FastestCrystal& answer) {
    if (!answer.khz) return std::nullopt;
    return checked_crystal(request, crystal_of_khz(*answer.khz));
}

// The solver's answers, one line each, in columns as wide as the widest
// text of all of them: the survey measures them, and the answers are
// computed again to be written. The last column, the crystal checked, is
// there only with a tolerance.
using SolverRow = std::vector<std::string>;
constexpr std::size_t SOLVER_COLUMNS = 6;
constexpr std::array<Align, SOLVER_COLUMNS> SOLVER_ALIGN = {
    Align::right, Align::right, Align::left, Align::right, Align::left, Align::right};

SolverRow with_checked_column(const BatchRequest& request, SolverRow row, std::string checked) {
    if (has_tolerance(request.design.search.tolerance)) row.push_back(std::move(checked));
    return row;
}

SolverRow fewest_header(const BatchRequest& request) {
    return with_checked_column(
        request, {"XTAL FREQ", "WAIT STATES", "least margin", "margin ns", "needed for"},
        "checked at");
}

SolverRow fewest_row(const BatchRequest& request, const CrystalAnswer& a) {
    return with_checked_column(
        request,
        {free_format_trimmed(a.xtal_mhz) + " MHz",
         a.answer.wait_states ? free_format_trimmed(*a.answer.wait_states) : "none",
         check_name(a.answer.deciding), check_margin(a.answer.deciding),
         check_name(a.answer.needed_for)},
        shortest_text(checked_crystal(request, a.xtal_mhz)) + " MHz");
}

SolverRow fastest_header(const BatchRequest& request) {
    return with_checked_column(
        request, {"WAIT STATES", "fastest XTAL", "least margin", "margin ns", "limited by"},
        "checked at");
}

SolverRow fastest_row(const BatchRequest& request, const WaitStateAnswer& a) {
    const std::optional<Single> checked = answer_checked_at(request, a.answer);
    return with_checked_column(
        request,
        {free_format_trimmed(a.wait_states),
         a.answer.khz ? khz_text(*a.answer.khz) + " MHz" : "none", check_name(a.answer.binding),
         check_margin(a.answer.binding), limit_name(a.answer)},
        checked ? shortest_text(*checked) + " MHz" : "");
}

using SolverWidths = std::array<std::size_t, SOLVER_COLUMNS>;

void widen(SolverWidths& widths, const SolverRow& row) {
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
}

void write_fewest_table(const BatchRequest& request, const SolverWidths& widths, TextPieces& out) {
    write_row(SOLVER_ALIGN, widths, fewest_header(request), out);
    for_each_fewest(request, [&](const CrystalAnswer& a) {
        write_row(SOLVER_ALIGN, widths, fewest_row(request, a), out);
    });
}

void write_fastest_table(const BatchRequest& request, const SolverWidths& widths, TextPieces& out) {
    write_row(SOLVER_ALIGN, widths, fastest_header(request), out);
    for_each_fastest(request, [&](const WaitStateAnswer& a) {
        write_row(SOLVER_ALIGN, widths, fastest_row(request, a), out);
    });
}

// ---- CSV and JSON ----------------------------------------------------------

std::string exact_or_empty(const std::optional<CheckResult>& result) {
    return result ? shortest_text(result->margin_ns) : std::string();
}

// A check's fields before its times and after them, for each result.
struct CheckCsvParts {
    std::vector<BlockText> name;                 // by check: "address access,"
    std::vector<std::array<BlockText, 2>> ends;  // by check, failing and passing
    std::size_t longest = 0;                     // of a name and an end together
};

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
        parts.ends.push_back({end(false), end(true)});
        parts.longest = std::max(
            parts.longest, parts.name.back().size() +
                               std::max(parts.ends.back()[0].size(), parts.ends.back()[1].size()));
    }
    return parts;
}

void write_check_csv(const BatchRequest& request, TextPieces& out) {
    out << csv_header(CHECK_FIELDS);
    // Each line is put together in one piece, in place, and handed on whole;
    // a check's required time is the same in every combination.
    const CheckCsvParts parts = check_csv_parts();
    const std::size_t line_room = parts.longest + 3 * SHORTEST_TEXT_ROOM + 2 + BLOCK - 1;
    static_assert(SHORTEST_TEXT_ROOM <= RECENT_TEXT_ROOM);
    RecentTexts<std::uint64_t> required;
    for_each_checked(request, [&](const Combination& combination, const TimingTable&,
                                  const CheckResults& checks) {
        const BlockText entries(csv_field(free_format_trimmed(combination.xtal_mhz)) + ',' +
                                csv_field(free_format_trimmed(combination.wait_states)) + ',');
        const BlockText checked(
            csv_field(shortest_text(checked_crystal(request, combination.xtal_mhz))) +
            std::string(CSV_LINE_END));
        for (const CheckResult& r : checks.results()) {
            const auto check = static_cast<std::size_t>(r.check - design_checks().data());
            char* at =
                put_blocks(out.room(entries.size() + line_room + checked.size()), entries.view());
            at = put_blocks(at, parts.name[check].view());
            at = write_shortest_text(r.available_ns, at);
            *at++ = ',';
            at = put_blocks(
                at, required.of(std::bit_cast<std::uint64_t>(r.required_ns), [&](char* text) {
                    return write_shortest_text(r.required_ns, text);
                }));
            *at++ = ',';
            at = write_shortest_text(r.margin_ns, at);
            at = put_blocks(at, parts.ends[check][r.passes ? 1 : 0].view());
            out.keep(put_blocks(at, checked.view()));
        }
    });
}

void write_fewest_csv(const BatchRequest& request, TextPieces& out) {
    out << csv_header(FEWEST_WAIT_STATES_FIELDS);
    for_each_fewest(request, [&](const CrystalAnswer& a) {
        out << csv_field(free_format_trimmed(a.xtal_mhz)) << ","
            << (a.answer.wait_states ? csv_field(free_format_trimmed(*a.answer.wait_states)) : "")
            << "," << csv_field(check_name(a.answer.deciding)) << ","
            << exact_or_empty(a.answer.deciding) << ","
            << csv_field(check_name(a.answer.needed_for)) << ","
            << csv_field(shortest_text(checked_crystal(request, a.xtal_mhz))) << CSV_LINE_END;
    });
}

void write_fastest_csv(const BatchRequest& request, TextPieces& out) {
    out << csv_header(FASTEST_CRYSTAL_FIELDS);
    for_each_fastest(request, [&](const WaitStateAnswer& a) {
        const std::optional<Single> checked = answer_checked_at(request, a.answer);
        out << csv_field(free_format_trimmed(a.wait_states)) << ","
            << (a.answer.khz ? khz_text(*a.answer.khz) : "") << ","
            << csv_field(check_name(a.answer.binding)) << "," << exact_or_empty(a.answer.binding)
            << "," << csv_field(limit_name(a.answer)) << ","
            << (checked ? csv_field(shortest_text(*checked)) : "") << CSV_LINE_END;
    });
}

std::string json_or_null(const std::optional<std::string>& number) {
    return number ? *number : "null";
}

// A check's name, or null where there is none.
std::string json_name(const std::string& name) {
    return name.empty() ? "null" : json_string(name);
}

void write_check_json(const BatchRequest& request, TextPieces& out) {
    JsonLines lines(out);
    for_each_checked(request, [&](const Combination& combination, const TimingTable&,
                                  const CheckResults& checks) {
        const std::string entries =
            "\"xtal_mhz\": " + json_number(free_format_trimmed(combination.xtal_mhz)) +
            ", \"wait_states\": " + json_number(free_format_trimmed(combination.wait_states));
        const std::string checked = ", \"xtal_worst_mhz\": " +
                                    shortest_text(checked_crystal(request, combination.xtal_mhz));
        for (const CheckResult& r : checks.results())
            lines.object(entries + ", \"check\": " + json_string(r.check->name) +
                         ", \"available_ns\": " + shortest_text(r.available_ns) +
                         ", \"required_ns\": " + shortest_text(r.required_ns) +
                         ", \"margin_ns\": " + shortest_text(r.margin_ns) +
                         ", \"result\": " + json_string(result_word(r)) +
                         ", \"mended_by_wait_states\": " + json_string(mended_word(r)) + checked);
    });
    lines.close();
}

std::string json_check(const std::optional<CheckResult>& result) {
    return ", \"check\": " + (result ? json_string(result->check->name) : "null") +
           ", \"margin_ns\": " + (result ? shortest_text(result->margin_ns) : "null");
}

void write_fewest_json(const BatchRequest& request, TextPieces& out) {
    JsonLines lines(out);
    for_each_fewest(request, [&](const CrystalAnswer& a) {
        std::optional<std::string> wait;
        if (a.answer.wait_states) wait = json_number(free_format_trimmed(*a.answer.wait_states));
        lines.object(
            "\"xtal_mhz\": " + json_number(free_format_trimmed(a.xtal_mhz)) +
            ", \"wait_states\": " + json_or_null(wait) + json_check(a.answer.deciding) +
            ", \"needed_for\": " + json_name(check_name(a.answer.needed_for)) +
            ", \"xtal_worst_mhz\": " + shortest_text(checked_crystal(request, a.xtal_mhz)));
    });
    lines.close();
}

void write_fastest_json(const BatchRequest& request, TextPieces& out) {
    JsonLines lines(out);
    for_each_fastest(request, [&](const WaitStateAnswer& a) {
        std::optional<std::string> xtal;
        std::optional<std::string> checked;
        if (a.answer.khz) xtal = khz_text(*a.answer.khz);
        if (auto at = answer_checked_at(request, a.answer)) checked = shortest_text(*at);
        lines.object("\"wait_states\": " + json_number(free_format_trimmed(a.wait_states)) +
                     ", \"xtal_mhz\": " + json_or_null(xtal) + json_check(a.answer.binding) +
                     ", \"limited_by\": " + json_name(limit_name(a.answer)) +
                     ", \"xtal_worst_mhz\": " + json_or_null(checked));
    });
    lines.close();
}

// ---- the pictures ------------------------------------------------------------

void write_check_pictures(const BatchRequest& request, TextPieces& out) {
    const bool page = request.format == OutputFormat::html;
    if (page) out << html_head(request.title, &request.design.values);
    SectionIds ids;
    for_each_checked(request, [&](const Combination& combination, const TimingTable& table,
                                  const CheckResults& checks) {
        // The timings drawn are those the checks were made on.
        const Single checked = checked_crystal(request, combination.xtal_mhz);
        if (!page) {
            out << timing_svg(checked, combination.wait_states, table, &checks,
                              &request.design.values, request.title);
            return;
        }
        const FastestCrystal fastest =
            fastest_crystal(combination.wait_states, request.design.values, request.design.search);
        out << html_section(
            ids, combination.xtal_mhz, combination.wait_states, table,
            SectionChecks{request.design.values, checks, fastest.khz, request.design.search},
            request.title);
    });
    if (page) out << html_tail();
}

}  // namespace

DesignSurvey survey_design(const BatchRequest& request, const DesignFault& fault) {
    DesignSurvey survey;
    const DesignFault noted = [&](const std::string& values, int error_code) {
        survey.faulted = true;
        fault(values, error_code);
    };
    switch (design_question(request)) {
        case DesignQuestion::checks:
            for_each_checked(
                request,
                [&](const Combination&, const TimingTable&, const CheckResults& checks) {
                    survey.all_met = survey.all_met && checks.all_pass;
                },
                noted);
            break;
        case DesignQuestion::fewest_wait_states:
            widen(survey.widths_, fewest_header(request));
            for_each_fewest(
                request,
                [&](const CrystalAnswer& a) {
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
            write_check_pictures(request, out);
            break;
        case OutputFormat::vcd:  // refused with --device
            break;
    }
    out.flush();
}

}  // namespace acbus
