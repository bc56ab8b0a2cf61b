#include "dialogue/dialogue.h"

#include <span>
#include <string>

#include "console/keyboard.h"
#include "console/run_end.h"
#include "console/screen_output.h"
#include "dialogue/numeric_entry.h"
#include "print/numeric_field.h"
#include "print/print_channel.h"
#include "timings/report_file.h"
#include "timings/timing_calculation.h"
#include "timings/timing_table.h"

namespace acbus {
namespace {

void show_line(Console& console, std::string_view text) {
    print_item(console, SCREEN_CHANNEL, text, Separator::end_line);
}

// The screen row differs from the report row only in the zone step after the
// label, which puts the value at column 15.
void show_row(Console& console, const TimingRow& row) {
    print_item(console, SCREEN_CHANNEL, row.label, Separator::zone);
    print_formatted(console, SCREEN_CHANNEL, VALUE_FORMAT, row.value_ns, Separator::none);
    print_item(console, SCREEN_CHANNEL, row.description, Separator::end_line);
}

// The key wait ends at the first key, extended keys and a break included.
// Between polls it blocks in the host rather than spinning.
void wait_for_any_key(Console& console) {
    while (poll_key(console).empty()) wait_for_key(console);
}

int run(Console& console) {
    clear_screen(console);
    key_line_off(console);
    show_line(console, "These AC Timings are based on the 8XC196KC data");
    show_line(console, "sheet number 270741-002 except TWLWH=TOSC-20");
    show_line(console, "");
    show_line(console, "");

    EntryBuffer entry;
    const Single xtal_mhz = read_number(console, entry, "XTAL FREQ      ");
    const Single wait_states = read_number(console, entry, "WAIT STATES     ");

    const TimingTable table = computed_timing_table(xtal_mhz, wait_states);

    const std::span<const TimingRow> rows = parameter_rows(table);
    for (const TimingRow& row : rows.first(PAGE_ONE_LAST_ROW + 1)) show_row(console, row);
    show_line(console, " ");
    show_line(console, "Press any key to continue...");
    show_line(console, " ");
    wait_for_any_key(console);

    clear_screen(console);
    for (const TimingRow& row : rows.subspan(PAGE_ONE_LAST_ROW + 1)) show_row(console, row);

    write_report(console, xtal_mhz, wait_states, table);
    close_report(console);
    return end_run(console);
}

}  // namespace

int run_timing_report(Console& console) {
    try {
        return run(console);
    } catch (const RuntimeError& error) {
        return fatal_end(console, error);
    } catch (const BreakRequest&) {
        return break_end(console);
    }
}

}  // namespace acbus
