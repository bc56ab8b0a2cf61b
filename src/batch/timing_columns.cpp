#include "batch/timing_columns.h"

#include <algorithm>
#include <vector>

#include "print/number_text.h"
#include "print/print_channel.h"

namespace acbus {
namespace {

// The label column is as wide as the screen's first print zone, so the first
// column of values stands where the screen shows its values, and each value
// is followed by the literal text of the screen's format.
constexpr std::size_t LABEL_WIDTH = PRINT_ZONE_WIDTH;
constexpr std::string_view XTAL_UNIT = " MHz  ";
constexpr std::string_view NO_UNIT = "      ";

// One combination's column: its texts, right-aligned to the widest of them.
struct Column {
    std::string xtal;
    std::string wait;
    std::vector<std::string> fields;
    std::size_t width = 0;
};

Column column_of(const Combination& combination, const TimingTable& table) {
    Column column;
    column.xtal = free_format_trimmed(combination.xtal_mhz);
    column.wait = free_format_trimmed(combination.wait_states);
    column.width = std::max({field_width(), column.xtal.size(), column.wait.size()});
    for (const TimingRow& row : parameter_rows(table)) {
        column.fields.push_back(field_text(row.value_ns));
        column.width = std::max(column.width, column.fields.back().size());
    }
    return column;
}

// A line of the label and one cell of each column, no blanks at its end. A
// line runs through every combination, which are computed again for each: no
// line and no column is ever held whole.
template <class Cell>
void write_line(std::string_view label, const BatchTimings& timings, std::string_view unit,
                Cell cell, TextPieces& out) {
    std::string start(label);
    start.append(LABEL_WIDTH - std::min(LABEL_WIDTH, start.size()), ' ');
    out << start;
    std::uint64_t left = timings.count();
    for_each_computed(timings, [&](const Combination& combination, const TimingTable& table) {
        const Column column = column_of(combination, table);
        const std::string& text = cell(column);
        out << std::string(column.width - std::min(column.width, text.size()), ' ') << text;
        // No cell's text is blank, so only the last unit can end the line in blanks.
        out << (--left > 0 ? unit : unit.substr(0, unit.find_last_not_of(' ') + 1));
    });
    out << "\n";
}

}  // namespace

void write_table(const BatchTimings& timings, TextPieces& out) {
    write_line(
        "XTAL FREQ", timings, XTAL_UNIT, [](const Column& c) -> auto& { return c.xtal; }, out);
    write_line(
        "WAIT STATES", timings, NO_UNIT, [](const Column& c) -> auto& { return c.wait; }, out);
    std::size_t row = 0;
    for (const TimingRow& parameter : parameter_rows(timings.rows)) {
        write_line(
            parameter.label, timings,
            field_unit(), [row](const Column& c) -> auto& { return c.fields[row]; }, out);
        ++row;
    }
}

}  // namespace acbus
