#include "report/report_file.h"

#include "console/file_channel.h"
#include "print/numeric_field.h"
#include "print/print_channel.h"
#include "report/fault_sites.h"

namespace acbus {
namespace {

constexpr PrintChannel REPORT = file_number_channel(REPORT_FILE_NUMBER);

// One print statement to the report, failing at its own call site.
void print_at(FaultSite site, Console& console, const PrintItem& item, Separator separator) {
    at_fault_site(site, [&] { print_item(console, REPORT, item, separator); });
}

}  // namespace

void write_report(Console& console, Single xtal_mhz, Single wait_states, const TimingTable& table) {
    namespace site = fault_sites;
    at_fault_site(site::REPORT_OPEN,
                  [&] { open_output(console, REPORT_FILE_NUMBER, REPORT_FILE_NAME); });
    print_at(site::REPORT_TITLE, console, "8XC196KC AC TIMINGS", Separator::end_line);
    print_at(site::REPORT_FIRST_BLANK, console, " ", Separator::end_line);
    print_at(site::REPORT_FREQUENCY_LABEL, console, "XTAL FREQ ", Separator::none);
    print_at(site::REPORT_FREQUENCY_VALUE, console, xtal_mhz, Separator::none);
    print_at(site::REPORT_FREQUENCY_UNIT, console, "  MHz", Separator::end_line);
    // "WAIT STATES" has no blank of its own: the number's sign position is it.
    print_at(site::REPORT_WAIT_STATES_LABEL, console, "WAIT STATES", Separator::none);
    print_at(site::REPORT_WAIT_STATES_VALUE, console, wait_states, Separator::end_line);
    print_at(site::REPORT_SECOND_BLANK, console, " ", Separator::end_line);
    for (const TimingRow& row : table) {
        if (is_end_row(row)) break;
        // The field follows the label directly, at column 11.
        print_at(site::REPORT_ROW_LABEL, console, row.label, Separator::none);
        at_fault_site(site::REPORT_ROW_VALUE, [&] {
            print_formatted(console, REPORT, VALUE_FORMAT, row.value_ns, Separator::none);
        });
        print_at(site::REPORT_ROW_DESCRIPTION, console, row.description, Separator::end_line);
    }
}

}  // namespace acbus
