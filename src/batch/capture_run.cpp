/*
 * Checks a captured bus recording against the limits of one crystal and wait-state combination and
 * turns the result into an exit status. The combination is computed first, then the capture is
 * opened and read through a measurement, whose cycles are judged at the capture's own time
 * resolution. The helpers above the entry point work out that resolution as an exact fraction of
 * the capture's time base, so no rounding enters the verdict's step. The finished text is held in
 * memory until nothing more can fail in reading or judging, and only then goes to the output.
 */
#include "batch/capture_run.h"

#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>

#include "batch/command_line/quoted_argument.h"
#include "console/exit_status.h"
#include "console/runtime_error.h"
#include "pictures/capture_diagram.h"
#include "pictures/timing_picture.h"
#include "print/combination_text.h"
#include "print/number_text.h"
#include "timings/timing_calculation.h"
#include "waveforms/bus_measurement.h"
#include "waveforms/capture_error.h"
#include "waveforms/capture_picture.h"
#include "waveforms/capture_readers.h"
#include "waveforms/capture_report.h"
#include "waveforms/capture_verdict.h"
#include "waveforms/channel_roles.h"
#include "waveforms/worst_cycles.h"

namespace acbus {
namespace {

constexpr std::string_view PROGRAM = "acbus: ";

// Visits the whole list and keeps the last value seen, so the list must hold exactly one value for
// the result to be the one asked for.
Single only_value(const ValueList& values) {
    Single only;
    for_each_value(values, [&](Single value) { only = value; });
    return only;
}

// --sample-ns as an exact fraction of a ns.
SampleStep step_given(const std::string& text) {
    // Drops the point and counts the digits after it in the denominator: "2.5" becomes 25 over 10.
    // The fraction is not reduced here; in_ticks does that. The text must hold nothing but digits
    // and a point.
    SampleStep step{0, 1};
    bool point = false;
    for (char c : text) {
        if (c == '.') {
            point = true;
            continue;
        }
        step.ns_numerator = step.ns_numerator * 10 + static_cast<std::uint64_t>(c - '0');
        if (point) step.ns_denominator *= 10;
    }
    return step;
}

// A sample of `step` ns in ticks of `base`.
SampleInTicks in_ticks(const SampleStep& step, const TimeBase& base) {
    // Dividing by the tick's length means multiplying by its inverse. With 25/10 ns and a tick of
    // 1/10 ns this gives 250 over 10, reduced below to 25 over 1 ticks.
    const UInt128 numerator = static_cast<UInt128>(step.ns_numerator) * base.ns_denominator;
    const UInt128 denominator = static_cast<UInt128>(step.ns_denominator) * base.ns_numerator;
    UInt128 a = numerator;
    UInt128 b = denominator;
    // Euclid's algorithm leaves the greatest common divisor in a. A numerator of 0 leaves the
    // denominator there, giving 0 over 1.
    while (b != 0) {
        const UInt128 r = a % b;
        a = b;
        b = r;
    }
    const UInt128 n = numerator / a;
    const UInt128 d = denominator / a;
    // Tested before the casts below, which would otherwise cut the value silently; run_capture
    // catches the exception and reports it.
    if (n > INT64_MAX || d > UINT64_MAX)
        throw std::range_error("a sample beyond the exact comparison's reach");
    return {static_cast<std::int64_t>(n), static_cast<std::uint64_t>(d)};
}

// The user's --sample-ns wins over the step the capture states, which wins over the spacing of its
// rows; one tick is the last resort. Call it after read_capture, since it relies on what the
// reading found.
SampleInTicks resolution(const CaptureRequest& capture, const BusMeasurement& measurement) {
    const CaptureHeader& header = measurement.header();
    if (!capture.sample_ns.empty()) return in_ticks(step_given(capture.sample_ns), header.base);
    if (header.step_known) return in_ticks(header.step, header.base);
    // A CSV at its changes only: its closest rows are as near as it can tell.
    if (measurement.least_row_step() > 0) return {measurement.least_row_step(), 1};
    return {1, 1};
}

CaptureReportFormat report_format(OutputFormat format) {
    if (format == OutputFormat::csv) return CaptureReportFormat::csv;
    if (format == OutputFormat::json) return CaptureReportFormat::json;
    return CaptureReportFormat::table;
}

}  // namespace

int run_capture(const BatchRequest& request, std::ostream& out, std::ostream& err) {
    const Single xtal = only_value(request.xtal_mhz);
    const Single wait = only_value(request.wait_states);
    TimingTable table;
    try {
        table = computed_timing_table(xtal, wait);
    } catch (const RuntimeError& error) {
        err << PROGRAM << "--xtal " << free_format_trimmed(xtal) << " --wait "
            << free_format_trimmed(wait) << ": " << error_message(error.code()) << '\n';
        return STATUS_ABANDONED;
    }
    const CaptureRequest& capture = request.capture;
    const std::string& path = capture.path;
    // The file as the messages name it, quoted like every argument they show.
    const std::string file = quoted(path, capture.charset);
    const CaptureSource source = capture.open(path);
    if (!source.opened) {
        err << PROGRAM << file << ": " << source.failure << '\n';
        return STATUS_ABANDONED;
    }
    std::vector<ChannelMapping> mappings;
    if (!capture.channels.empty()) mappings = read_channel_map(capture.channels).mappings;
    const bool picture = request.format == OutputFormat::svg;
    const CycleLimits limits = cycle_limits(table);
    WorstCycles worst(limits);
    // The worst cycles are collected only for a picture; a null pointer leaves them out. The
    // measurement is handed the address of worst, which is therefore declared first and outlives
    // it.
    BusMeasurement measurement(mappings, idle_limits(table), picture ? &worst : nullptr);
    std::string report;
    bool failed = false;
    try {
        read_capture(source, measurement);
        const SampleInTicks step = resolution(capture, measurement);
        const CaptureVerdict verdict = judge_capture(measurement, table, step);
        report = picture ? capture_svg(xtal, wait, table,
                                       measured_traces(worst, measurement, limits, step), path)
                         : capture_report(verdict, report_format(request.format),
                                          combination_heading(xtal, wait) + ": " + path);
        failed = verdict.any_failed;
    } catch (const CaptureUnreadable& unreadable) {
        err << PROGRAM << file << ": " << unreadable.what << '\n';
        return STATUS_ABANDONED;
    } catch (const std::range_error&) {
        err << PROGRAM << file << ": its times and the combination's lie too far apart to "
            << "be compared exactly\n";
        return STATUS_ABANDONED;
    }
    out.write(report.data(), static_cast<std::streamsize>(report.size()));
    out.flush();
    if (!out) {
        err << PROGRAM << "standard output could not be written\n";
        return STATUS_ABANDONED;
    }
    // A failed limit is a result and not a fault: the report has been written in full by now, and
    // only the status differs.
    return failed ? STATUS_CHECK_FAILED : STATUS_NORMAL;
}

}  // namespace acbus
