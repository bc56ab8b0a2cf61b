/*
 * Writes the computed timings as CSV lines or as JSON objects, one record for each parameter of
 * each combination. Both writers first make the texts that depend on the parameter alone, then run
 * through the combinations and add the entries and the value in its two forms. The prepared texts
 * are found by row number, so each computed table must list its parameters in the order of
 * timings.rows.
 */
#include "batch/timing_csv_json.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "batch/csv_json_text.h"
#include "batch/line_blocks.h"
#include "print/number_text.h"

namespace acbus {
namespace {

// A record is written as: the entries, the parameter's fields, the value,
// then the description; all but the value are made once and reused.
struct RecordParts {
    // Kept as BlockText because put_blocks reads whole blocks, past the end of the text itself.
    std::vector<BlockText> before_value;  // by row
    std::vector<BlockText> after_value;   // by row
    // The CSV writer sizes its line by this, so it must cover the longest pair of any single row.
    std::size_t longest = 0;              // of a row's two parts together
};

template <class Before, class After>
RecordParts record_parts(const BatchTimings& timings, Before before, After after) {
    RecordParts parts;
    for (const TimingRow& row : parameter_rows(timings.rows)) {
        parts.before_value.emplace_back(before(parameter_of(row)));
        parts.after_value.emplace_back(after(row.description));
        parts.longest = std::max(
            parts.longest, parts.before_value.back().length() + parts.after_value.back().length());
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
    // Each line is put together in one piece, in place, and handed on whole.
    // A field text needs no quotes: it holds digits, signs, a point, "%" and
    // "E" alone.
    static_assert(FIELD_TEXT_ROOM <= RECENT_TEXT_ROOM && SHORTEST_TEXT_ROOM <= RECENT_TEXT_ROOM);
    // Room for all of a line but its entries, which are added for each combination: the longest
    // fixed parts, two value texts at their largest, the line end, and the BLOCK - 1 bytes the
    // last block copy can spill.
    const std::size_t line_room =
        parts.longest + 2 * RECENT_TEXT_ROOM + CSV_LINE_END.size() + BLOCK - 1;
    // Two stores, since one bit pattern has a different text in each column; a shared one would
    // hand the field's text to exact_ns.
    RecentTexts<std::uint32_t> fields;
    RecentTexts<std::uint32_t> shortest;
    for_each_computed(timings, [&](const Combination& combination, const TimingTable& table) {
        const BlockText entries(csv_field(free_format_trimmed(combination.xtal_mhz)) + ',' +
                                csv_field(free_format_trimmed(combination.wait_states)) + ',');
        std::size_t row = 0;
        for (const TimingRow& computed : parameter_rows(table)) {
            const Single value = computed.value_ns;
            // Each put_blocks returns the exact end of its text, and the next copy overwrites the
            // spill. A text of 5 characters writes 16 bytes and moves on by 5, leaving 11 to be
            // covered.
            char* at = put_blocks(out.room(entries.length() + line_room), entries.view());
            at = put_blocks(at, parts.before_value[row].view());
            // The view points into a slot that a later value may take over, so it is copied before
            // the store is asked again. A slot is two whole blocks, which keeps the block reads
            // inside it.
            at = put_blocks(at, fields.of(value.pattern(), [&](char* text) {
                return write_trimmed_field_text(value, text);
            }));
            at = put_blocks(at, parts.after_value[row].view());
            at = put_blocks(at, shortest.of(value.pattern(), [&](char* text) {
                return write_shortest_text(value, text);
            }));
            // The line end is copied at its exact length, and the pointer after it marks where the
            // line stops, leaving out any spilled bytes beyond.
            out.keep(std::ranges::copy(CSV_LINE_END, at).out);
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
            // A bare "%" would make the JSON invalid, so such a value becomes a string, while the
            // others stay numbers.
            const std::string_view shown = trimmed(field);
            // The "%" of a value too wide is no number's character.
            const std::string value = overflowed(shown) ? json_string(shown) : std::string(shown);
            lines.object(entries, parts.before_value[row].view(), value,
                         parts.after_value[row].view(),
                         ", \"exact_ns\": ", shortest_text(computed.value_ns));
            ++row;
        }
    });
    lines.close();
}

}  // namespace acbus
