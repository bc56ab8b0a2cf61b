#include "batch/timing_csv_json.h"

#include <vector>

#include "batch/csv_json_text.h"
#include "print/number_text.h"

namespace acbus {
namespace {

// A record is written as: the entries, the parameter's fields, the value,
// then the description; all but the value are made once and reused.
struct RecordParts {
    std::vector<std::string> before_value;  // by row
    std::vector<std::string> after_value;   // by row
};

template <class Before, class After>
RecordParts record_parts(const BatchTimings& timings, Before before, After after) {
    RecordParts parts;
    for (const TimingRow& row : parameter_rows(timings.rows)) {
        parts.before_value.push_back(before(parameter_of(row)));
        parts.after_value.push_back(after(row.description));
    }
    return parts;
}

}  // namespace

void write_csv(const BatchTimings& timings, TextPieces& out) {
    const RecordParts parts = record_parts(
        timings,
        [](const Parameter& p) { return csv_field(p.symbol) + ',' + csv_field(p.bound) + ','; },
        [](std::string_view text) { return ',' + csv_field(text) + ','; });
    out << csv_header(TIMING_FIELDS);
    for_each_computed(timings, [&](const Combination& combination, const TimingTable& table) {
        const std::string entries = csv_field(free_format_trimmed(combination.xtal_mhz)) + ',' +
                                    csv_field(free_format_trimmed(combination.wait_states)) + ',';
        std::size_t row = 0;
        for (const TimingRow& computed : parameter_rows(table)) {
            const std::string field = field_text(computed.value_ns);
            out << entries << parts.before_value[row] << csv_field(trimmed(field))
                << parts.after_value[row] << shortest_text(computed.value_ns) << CSV_LINE_END;
            ++row;
        }
    });
}

void write_json(const BatchTimings& timings, TextPieces& out) {
    const RecordParts parts = record_parts(
        timings,
        [](const Parameter& p) {
            return ", \"parameter\": " + json_string(p.symbol) +
                   ", \"bound\": " + json_string(p.bound) + ", \"ns\": ";
        },
        [](std::string_view text) { return ", \"description\": " + json_string(text); });
    JsonLines lines(out);
    for_each_computed(timings, [&](const Combination& combination, const TimingTable& table) {
        const std::string entries =
            "\"xtal_mhz\": " + json_number(free_format_trimmed(combination.xtal_mhz)) +
            ", \"wait_states\": " + json_number(free_format_trimmed(combination.wait_states));
        std::size_t row = 0;
        for (const TimingRow& computed : parameter_rows(table)) {
            const std::string field = field_text(computed.value_ns);
            const std::string_view shown = trimmed(field);
            // The "%" of a value too wide is no number's character.
            const std::string value = overflowed(shown) ? json_string(shown) : std::string(shown);
            lines.object(entries, parts.before_value[row], value, parts.after_value[row],
                         ", \"exact_ns\": ", shortest_text(computed.value_ns));
            ++row;
        }
    });
    lines.close();
}

}  // namespace acbus
