#pragma once
// The forms a batch run's output takes: what the command line asks for and
// every writer of the timings and of the design checks writes.

namespace acbus {

enum class OutputFormat { report, table, csv, json, svg, html, vcd };

}  // namespace acbus
