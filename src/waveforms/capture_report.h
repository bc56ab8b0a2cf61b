#pragma once
// The report of a capture checked against a combination: a table for the
// reader, or csv and json with the fields parameter, bound, cycles,
// least_ns, greatest_ns, limit_ns, worst_margin_ns, result and worst_at_ns.

#include <array>
#include <string>
#include <string_view>

#include "waveforms/capture_verdict.h"

namespace acbus {

enum class CaptureReportFormat { table, csv, json };

// The fields of csv and json, in order.
inline constexpr std::array<std::string_view, 9> CAPTURE_FIELDS = {
    "parameter", "bound",           "cycles", "least_ns",   "greatest_ns",
    "limit_ns",  "worst_margin_ns", "result", "worst_at_ns"};

// `heading`: the combination and the file ("16 MHz, 0 wait states: bus.vcd").
std::string capture_report(const CaptureVerdict& verdict, CaptureReportFormat format,
                           const std::string& heading);

}  // namespace acbus
