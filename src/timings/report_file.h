#pragma once
// The report file "ACBUSREP": a heading with the two entries, then every
// timing row with the same formatted values as the screen.

#include <string>
#include <string_view>

#include "console/console.h"
#include "numbers/single.h"
#include "timings/timing_table.h"

namespace acbus {

inline constexpr std::string_view REPORT_FILE_NAME = "ACBUSREP";
inline constexpr int REPORT_FILE_NUMBER = 1;

// Opens the report and writes all its lines; the file stays open until
// close_report.
void write_report(Console& console, Single xtal_mhz, Single wait_states, const TimingTable& table);

// Closes the report, which then replaces the old one; a failure of the close
// is raised at the close's own fault site.
void close_report(Console& console);

// The same lines as text, each ended by LF, without the end-of-file byte.
std::string report_text(Single xtal_mhz, Single wait_states, const TimingTable& table);

}  // namespace acbus
