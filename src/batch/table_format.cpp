#include "batch/table_format.h"

#include <algorithm>
#include <vector>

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

Column column_of(const BatchTimings& timings, std::size_t combination) {
    Column column;
    column.xtal = free_format_trimmed(timings.combinations[combination].xtal_mhz);
    column.wait = free_format_trimmed(timings.combinations[combination].wait_states);
    column.width = std::max({field_width(), column.xtal.size(), column.wait.size()});
    const std::size_t first = combination * timings.row_count;
    for (int row = 0; row < timings.row_count; ++row) {
        column.fields.push_back(field_text(timings.values_ns[first + row]));
        column.width = std::max(column.width, column.fields.back().size());
    }
    return column;
}

void append_cell(std::string& line, std::string_view text, std::size_t width,
                 std::string_view unit) {
    line.append(width - std::min(width, text.size()), ' ');
    line += text;
    line += unit;
}

// A line of the label and one cell of each column; no blanks at its end.
template <class Cell>
void write_line(std::string_view label, const std::vector<Column>& columns, std::string_view unit,
                Cell cell, TextPieces& out) {
    std::string line(label);
    line.append(LABEL_WIDTH - std::min(LABEL_WIDTH, line.size()), ' ');
    for (const Column& column : columns) append_cell(line, cell(column), column.width, unit);
    line.erase(line.find_last_not_of(' ') + 1);
    line += '\n';
    out << line;
}

}  // namespace

void write_table(const BatchTimings& timings, TextPieces& out) {
    std::vector<Column> columns;
    for (std::size_t c = 0; c < timings.combinations.size(); ++c)
        columns.push_back(column_of(timings, c));
    write_line(
        "XTAL FREQ", columns, XTAL_UNIT, [](const Column& c) { return c.xtal; }, out);
    write_line(
        "WAIT STATES", columns, NO_UNIT, [](const Column& c) { return c.wait; }, out);
    for (int row = 0; row < timings.row_count; ++row)
        write_line(
            timings.rows[row].label, columns, field_unit(),
            [row](const Column& c) { return c.fields[row]; }, out);
}

}  // namespace acbus
