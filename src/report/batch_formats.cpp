/*
 * Writes a batch's computed timings as report lines, a table, CSV or JSON. write_timings picks the
 * writer, and the writers put their text into one Pieces buffer, which hands it on to the caller's
 * output as it fills. Table, CSV and JSON take their values through the same numeric field, while
 * the report layout leaves its lines to report_text. The values lie in one flat list, combination
 * after combination, which value_at indexes.
 */
#include "report/batch_formats.h"

#include <algorithm>
#include <string>
#include <vector>

#include "print/free_format.h"
#include "print/numeric_field.h"
#include "report/report_file.h"

namespace acbus {
namespace {

// A threshold of 65536 bytes, not an upper limit: the append that reaches it still goes out whole.
constexpr std::size_t PIECE_SIZE = 1 << 16;

// Gathers the text and hands it on in pieces.
struct Pieces {
    // Held by reference, so the output must outlive this object; write_timings keeps both within
    // one call.
    const TextOutput& output;
    std::string text;

    Pieces& operator<<(std::string_view more) {
        text += more;
        if (text.size() >= PIECE_SIZE) flush();
        return *this;
    }
    // Empty text is not handed on, so the closing flush is harmless right after a full piece. The
    // output gets a view of the buffer, which is why the buffer is cleared after the call.
    void flush() {
        if (!text.empty()) output(text);
        text.clear();
    }
};

// The result is a view into the argument, so the string behind it must stay alive. For " 42.5 "
// the first non-blank is at 1 and the last at 4, giving 4 characters.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // An all-blank text has no start position, and substr would throw on npos.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The format text is read on the first call and the field kept, so formatting many values does not
// parse it again.
const NumericField& value_field() {
    static const NumericField field = read_format(VALUE_FORMAT).field;
    return field;
}

// What the screen shows in the value's field, "###.#" or its "%" forms.
std::string field_text(Single value) {
    return format_field(value, value_field());
}

bool overflowed(std::string_view field) {
    return field.find('%') != std::string_view::npos;
}

// A parameter's label split into its symbol and its bound: "TAVYV max " is
// TAVYV and max, "TOSC      " is TOSC and no bound.
struct Parameter {
    std::string symbol;
    std::string bound;
};

Parameter parameter_of(const TimingRow& row) {
    // Trimming comes first: otherwise the padding blank at the end of "TAVYV max " would be the
    // last blank found, and the bound would come out empty.
    const std::string_view label = trimmed(row.label);
    const std::size_t blank = label.rfind(' ');
    if (blank != std::string_view::npos) {
        // A last word other than min or max is not split off; the label then stays whole as the
        // symbol.
        const std::string_view bound = label.substr(blank + 1);
        if (bound == "min" || bound == "max")
            return {std::string(trimmed(label.substr(0, blank))), std::string(bound)};
    }
    return {std::string(label), ""};
}

// Entry n belongs to row n, which lets the CSV and JSON writers index their prepared texts by row.
std::vector<Parameter> parameters_of(const BatchTimings& timings) {
    std::vector<Parameter> parameters;
    for (int row = 0; row < timings.row_count; ++row)
        parameters.push_back(parameter_of(timings.rows[row]));
    return parameters;
}

// With 32 rows, row 5 of combination 2 is at 2 * 32 + 5 = 69.
Single value_at(const BatchTimings& timings, std::size_t combination, int row) {
    return timings.values_ns[combination * timings.row_count + row];
}

// --- report: the report file's lines, one report after another -------------

void write_reports(const BatchTimings& timings, Pieces& out) {
    for (std::size_t c = 0; c < timings.combinations.size(); ++c) {
        const Combination& combination = timings.combinations[c];
        out << report_text(combination.xtal_mhz, combination.wait_states,
                           computed_table(timings, c));
    }
}

// --- table: one row per parameter, one column per combination --------------

// The label column is as wide as the screen's first print zone, so the first
// column of values stands where the screen shows its values.
constexpr std::size_t LABEL_WIDTH = 14;
// Both units are six characters long, so the frequency heading and the values below it take
// equally wide cells.
constexpr std::string_view VALUE_UNIT = " nS   ";
constexpr std::string_view XTAL_UNIT = " MHz  ";

std::string padded(std::string_view text, std::size_t width) {
    std::string line(text);
    if (line.size() < width) line.append(width - line.size(), ' ');
    return line;
}

// Pads on the left, so numbers line up at their right edge: "16" in a width of 5 becomes "   16"
// before the unit.
void append_cell(std::string& line, std::string_view text, std::size_t width,
                 std::string_view unit) {
    if (text.size() < width) line.append(width - text.size(), ' ');
    line += text;
    line += unit;
}

void end_table_line(std::string& line, Pieces& out) {
    // On a line of blanks alone, find_last_not_of gives npos, and adding 1 wraps to 0, so the
    // whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    line += '\n';
    out << line;
}

// Works in two passes, because a column's width depends on its heading entries and all its values:
// the first formats everything and measures it, the second writes the lines.
void write_table(const BatchTimings& timings, Pieces& out) {
    const std::size_t count = timings.combinations.size();
    std::vector<std::string> xtal(count), wait(count);
    std::vector<std::vector<std::string>> fields(count);
    std::vector<std::size_t> width(count);
    const NumericField& field = value_field();
    // The least width of a column; "###.#" makes it 3 + 1 + 1 = 5.
    const std::size_t field_width =
        field.integer_positions + (field.point ? 1 : 0) + field.fraction_positions;
    for (std::size_t c = 0; c < count; ++c) {
        xtal[c] = free_format_trimmed(timings.combinations[c].xtal_mhz);
        wait[c] = free_format_trimmed(timings.combinations[c].wait_states);
        width[c] = std::max({field_width, xtal[c].size(), wait[c].size()});
        for (int row = 0; row < timings.row_count; ++row) {
            fields[c].push_back(field_text(value_at(timings, c, row)));
            // A "%" form can be longer than the field, and it then widens its whole column instead
            // of pushing later columns out of line.
            width[c] = std::max(width[c], fields[c].back().size());
        }
    }
    std::string line = padded("XTAL FREQ", LABEL_WIDTH);
    for (std::size_t c = 0; c < count; ++c) append_cell(line, xtal[c], width[c], XTAL_UNIT);
    end_table_line(line, out);
    line = padded("WAIT STATES", LABEL_WIDTH);
    // Wait states carry no unit, but blanks of the same length hold the columns in place.
    for (std::size_t c = 0; c < count; ++c)
        append_cell(line, wait[c], width[c], std::string(VALUE_UNIT.size(), ' '));
    end_table_line(line, out);
    for (int row = 0; row < timings.row_count; ++row) {
        line = padded(timings.rows[row].label, LABEL_WIDTH);
        for (std::size_t c = 0; c < count; ++c)
            append_cell(line, fields[c][row], width[c], VALUE_UNIT);
        end_table_line(line, out);
    }
}

// --- csv: RFC 4180, CR LF line ends ---------------------------------------

constexpr std::string_view CSV_LINE_END = "\r\n";

// Quotes a field only where a comma, quote or line break requires it, as in "BHE#,INST, After WR#
// Rising Edge". A quote inside is doubled: a"b becomes "a""b".
std::string csv_field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Builds a line from four parts: the combination's entries, the row's symbol and bound, the value,
// and the description with the line end. Only the value is formatted anew for each line.
void write_csv(const BatchTimings& timings, Pieces& out) {
    out << "xtal_mhz,wait_states,parameter,bound,ns,description" << CSV_LINE_END;
    // What stays the same for a row in every combination, written once.
    std::vector<std::string> after_entries, after_value;
    for (const Parameter& parameter : parameters_of(timings))
        after_entries.push_back(csv_field(parameter.symbol) + ',' + csv_field(parameter.bound) +
                                ',');
    for (int row = 0; row < timings.row_count; ++row)
        after_value.push_back(',' + csv_field(timings.rows[row].description) +
                              std::string(CSV_LINE_END));
    for (std::size_t c = 0; c < timings.combinations.size(); ++c) {
        const Combination& combination = timings.combinations[c];
        const std::string entries = csv_field(free_format_trimmed(combination.xtal_mhz)) + ',' +
                                    csv_field(free_format_trimmed(combination.wait_states)) + ',';
        for (int row = 0; row < timings.row_count; ++row) {
            // Kept in a named string because trimmed returns a view into it.
            const std::string field = field_text(value_at(timings, c, row));
            out << entries << after_entries[row] << csv_field(trimmed(field)) << after_value[row];
        }
    }
}

// --- json: an array of objects, one a line ---------------------------------

std::string json_string(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        // The backslash goes in before the character it escapes, so a"b is written as "a\"b".
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// Free format leaves out the 0 before a leading point, which JSON requires.
std::string json_number(std::string text) {
    // Skips a minus sign so the 0 lands behind it: ".5" becomes "0.5" and "-.5" becomes "-0.5",
    // while "1E+07" stays as it is.
    const std::size_t digits = text.starts_with('-') ? 1 : 0;
    if (text.compare(digits, 1, ".") == 0) text.insert(digits, "0");
    return text;
}

void write_json(const BatchTimings& timings, Pieces& out) {
    std::vector<std::string> after_entries, after_value;
    for (const Parameter& parameter : parameters_of(timings))
        after_entries.push_back(", \"parameter\": " + json_string(parameter.symbol) +
                                ", \"bound\": " + json_string(parameter.bound) + ", \"ns\": ");
    for (int row = 0; row < timings.row_count; ++row)
        after_value.push_back(", \"description\": " + json_string(timings.rows[row].description) +
                              "}");
    out << "[";
    // Written before an object rather than after it, so no comma follows the last one. Without
    // objects the output is still a valid empty array.
    const char* separator = "\n";
    for (std::size_t c = 0; c < timings.combinations.size(); ++c) {
        const Combination& combination = timings.combinations[c];
        const std::string entries =
            "  {\"xtal_mhz\": " + json_number(free_format_trimmed(combination.xtal_mhz)) +
            ", \"wait_states\": " + json_number(free_format_trimmed(combination.wait_states));
        for (int row = 0; row < timings.row_count; ++row) {
            const std::string field = field_text(value_at(timings, c, row));
            const std::string_view shown = trimmed(field);
            // A field that overflowed keeps its "%" form, which no number has.
            const std::string value = overflowed(shown) ? json_string(shown) : std::string(shown);
            out << separator << entries << after_entries[row] << value << after_value[row];
            separator = ",\n";
        }
    }
    out << "\n]\n";
}

}  // namespace

// The copy is made before the temporary text from free_format ends, since trimmed gives just a
// view of it.
std::string free_format_trimmed(Single value) {
    return std::string(trimmed(free_format(value)));
}

void write_timings(const BatchTimings& timings, OutputFormat format, const TextOutput& output) {
    Pieces out{output, {}};
    switch (format) {
        case OutputFormat::report:
            write_reports(timings, out);
            break;
        case OutputFormat::table:
            write_table(timings, out);
            break;
        case OutputFormat::csv:
            write_csv(timings, out);
            break;
        case OutputFormat::json:
            write_json(timings, out);
            break;
    }
    // Hands on what is left below the threshold; a short batch may reach the output through this
    // call alone.
    out.flush();
}

}  // namespace acbus
