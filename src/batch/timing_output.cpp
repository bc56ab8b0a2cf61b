/*
 * Picks the writer for the requested format and sends its text through one TextPieces to the
 * output. CSV, JSON and the table have writers that run through the combinations themselves. For
 * the other formats the loop is here, and each combination's report, picture, page section or
 * waveform text is appended in the order they are computed.
 */
#include "batch/timing_output.h"

#include "batch/timing_columns.h"
#include "batch/timing_csv_json.h"
#include "pictures/html_page.h"
#include "pictures/timing_picture.h"
#include "timings/report_file.h"
#include "waveforms/vcd_writer.h"

namespace acbus {
namespace {

// The report file's lines for each combination, one report after another.
void write_reports(const BatchTimings& timings, TextPieces& out) {
    for_each_computed(timings, [&](const Combination& combination, const TimingTable& table) {
        out << report_text(combination.xtal_mhz, combination.wait_states, table);
    });
}

}  // namespace

// The switch has no default, so a format added to OutputFormat without a case here would write
// nothing.
void write_timings(const BatchTimings& timings, OutputFormat format,
                   std::optional<std::string_view> title, std::optional<MessageCharset> explained,
                   const TextOutput& output) {
    TextPieces out{output, {}};
    switch (format) {
        case OutputFormat::report:
            write_reports(timings, out);
            break;
        case OutputFormat::table:
            write_table(timings, explained, out);
            break;
        case OutputFormat::csv:
            write_csv(timings, out);
            break;
        case OutputFormat::json:
            write_json(timings, out);
            break;
        case OutputFormat::svg:
            for_each_computed(timings,
                              [&](const Combination& combination, const TimingTable& table) {
                                  // Each combination yields a picture of its own, and they follow
                                  // one another in the same output, with nothing put between them
                                  // here.
                                  out << timing_svg(combination.xtal_mhz, combination.wait_states,
                                                    table, nullptr, nullptr, title);
                              });
            break;
        case OutputFormat::html: {
            out << html_head(title);
            // One SectionIds serves the whole page, so it is made outside the loop and handed to
            // every section. The head and the tail are written once around them, which keeps the
            // result a single page even with several combinations.
            SectionIds ids;
            for_each_computed(timings,
                              [&](const Combination& combination, const TimingTable& table) {
                                  out << html_section(ids, combination.xtal_mhz,
                                                      combination.wait_states, table, {}, title);
                              });
            out << html_tail();
            break;
        }
        case OutputFormat::vcd:
            for_each_computed(
                timings, [&](const Combination& combination, const TimingTable& table) {
                    out << bus_cycles_vcd(combination.xtal_mhz, combination.wait_states, table);
                });
            break;
    }
    // Every case breaks out to this call rather than returning, so that text still gathered in the
    // pieces reaches the output whatever the format.
    out.flush();
}

}  // namespace acbus
