#include "timings/report_file.h"

#include "console/file_channel.h"
#include "print/numeric_field.h"
#include "print/print_channel.h"
#include "timings/fault_sites.h"

namespace acbus {
namespace {

constexpr PrintChannel REPORT = file_number_channel(REPORT_FILE_NUMBER);

// The report's output statements in order, each with the fault site of its
// call, handed to `out`: the file and its text are made from this one list.
template <class Out>
void report_statements(Out& out, Single xtal_mhz, Single wait_states, const TimingTable& table) {
    namespace site = fault_sites;
    out.item(site::REPORT_TITLE, "8XC196KC AC TIMINGS", Separator::end_line);
    out.item(site::REPORT_FIRST_BLANK, " ", Separator::end_line);
    out.item(site::REPORT_FREQUENCY_LABEL, "XTAL FREQ ", Separator::none);
    out.item(site::REPORT_FREQUENCY_VALUE, xtal_mhz, Separator::none);
    out.item(site::REPORT_FREQUENCY_UNIT, "  MHz", Separator::end_line);
    // "WAIT STATES" has no blank of its own: the number's sign position is it.
    out.item(site::REPORT_WAIT_STATES_LABEL, "WAIT STATES", Separator::none);
    out.item(site::REPORT_WAIT_STATES_VALUE, wait_states, Separator::end_line);
    out.item(site::REPORT_SECOND_BLANK, " ", Separator::end_line);
    for (const TimingRow& row : parameter_rows(table)) {
        // The field follows the label directly, at column 11.
        out.item(site::REPORT_ROW_LABEL, row.label, Separator::none);
        out.value(site::REPORT_ROW_VALUE, row.value_ns, Separator::none);
        out.item(site::REPORT_ROW_DESCRIPTION, row.description, Separator::end_line);
    }
}

// Each statement printed to the open report, failing at its own call site.
struct ReportPrinter {
    Console& console;
    void item(FaultSite site, const PrintItem& item, Separator separator) {
        at_fault_site(site, [&] { print_item(console, REPORT, item, separator); });
    }
    void value(FaultSite site, Single value, Separator separator) {
        at_fault_site(site,
                      [&] { print_formatted(console, REPORT, VALUE_FORMAT, value, separator); });
    }
};

// Each statement as text. The file has no line limit, so nothing is ever
// moved to a new line, and the report uses no zone step.
struct ReportText {
    std::string text;
    void item(FaultSite, const PrintItem& item, Separator separator) {
        text += item_text(item);
        end(separator);
    }
    void value(FaultSite, Single value, Separator separator) {
        text += formatted_text(VALUE_FORMAT, value);
        end(separator);
    }
    void end(Separator separator) {
        if (separator == Separator::end_line) text += '\n';
    }
};

}  // namespace

void write_report(Console& console, Single xtal_mhz, Single wait_states, const TimingTable& table) {
    at_fault_site(fault_sites::REPORT_OPEN,
                  [&] { open_output(console, REPORT_FILE_NUMBER, REPORT_FILE_NAME); });
    ReportPrinter printer{console};
    report_statements(printer, xtal_mhz, wait_states, table);
}

void close_report(Console& console) {
    at_fault_site(fault_sites::REPORT_CLOSE, [&] { close_all_files(console); });
}

std::string report_text(Single xtal_mhz, Single wait_states, const TimingTable& table) {
    ReportText out;
    report_statements(out, xtal_mhz, wait_states, table);
    return out.text;
}

}  // namespace acbus
