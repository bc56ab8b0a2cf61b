/*
 * Writes an already judged capture as text, without judging anything again: verdicts and margins
 * are taken as they stand. capture_report picks the form. The table rounds its times to tenths and
 * adds the cycle counts, the names that failed or stayed unresolved, and the sample that would
 * settle each of the latter. The csv and json rows both come from fields_of, so they carry the
 * same unrounded texts and differ only in framing. A figure that has no meaning for a parameter is
 * left out: blank in the table and csv, null in json.
 */
#include "waveforms/capture_report.h"

#include <cmath>
#include <cstdio>

#include "numbers/binary64.h"
#include "print/number_text.h"

namespace acbus {
namespace {

// A parameter without a limit gives an empty text, which leaves the csv cell blank and the json
// string empty.
std::string bound_name(Bound bound) {
    return bound == Bound::min ? "min" : bound == Bound::max ? "max" : "";
}

// One decimal, half away from zero, as the timings are shown.
std::string tenths(double value) {
    // A small negative such as -0.04 rounds to negative zero, which would print as "-0.0"; the
    // test against 0 below replaces it with plain 0.0.
    const double rounded = std::round(value * 10.0) / 10.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", rounded == 0 ? 0.0 : rounded);
    return text;
}

std::string padded_left(const std::string& text, std::size_t width) {
    // A text already as wide as its column is kept whole, so a long value pushes the row out of
    // line rather than losing digits.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string padded_right(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string names_of(const CaptureVerdict& verdict, Verdict which) {
    std::string list;
    for (const ParameterVerdict& judged : verdict.parameters)
        if (judged.verdict == which) {
            if (!list.empty()) list += ", ";
            list += measured_label(judged.parameter);
        }
    // The parameters keep the order of the verdict; an empty list reads "none", so the line in the
    // report is never left bare.
    return list.empty() ? "none" : list;
}

std::string count_text(std::int64_t count) {
    return std::to_string(count);
}

std::string table_of(const CaptureVerdict& verdict, const std::string& heading) {
    std::string out =
        heading + ", times in ns, one sample " + shortest_text(verdict.sample_ns) + "\n";
    // The heading's spacing matches the widths used for the rows below (10, 7, 11, 11, 11, 9, two
    // spaces, 10, 10); change them together.
    out += "parameter  cycles      least   greatest      limit   margin  result      worst at\n";
    for (const ParameterVerdict& judged : verdict.parameters) {
        const bool measured = judged.verdict != Verdict::unmeasured;
        // A parameter without a bound still shows its computed value under limit, but its margin
        // would compare against no limit and stays blank.
        const bool limited = judged.bound != Bound::none;
        // An unmeasured row ends in blank columns; the spaces they leave are stripped afterwards,
        // which stops at the latest at the verdict's name.
        out += padded_right(std::string(measured_label(judged.parameter)), 10) +
               padded_left(count_text(judged.extremes.cycles), 7) +
               padded_left(measured ? tenths(judged.least_ns) : "", 11) +
               padded_left(measured ? tenths(judged.greatest_ns) : "", 11) +
               padded_left(tenths(to_binary64(judged.limit)), 11) +
               padded_left(measured && limited ? tenths(judged.margin_ns) : "", 9) + "  " +
               padded_right(std::string(verdict_name(judged.verdict)), 10) +
               padded_left(measured ? tenths(judged.worst_at_ns) : "", 10);
        while (out.back() == ' ') out.pop_back();
        out += '\n';
    }
    const CycleCounts& counts = verdict.counts;
    out += "\ncycles: " + count_text(counts.read) + " read, " + count_text(counts.written) +
           " written, " + count_text(counts.other) + " other";
    // Shown only when such cycles occurred, to explain why some parameters were judged on fewer
    // cycles than were counted.
    if (counts.idle_after > 0)
        out += "; " + count_text(counts.idle_after) +
               " before an idle bus, not judged on TRHLH max, TWHLH max or TLHLH";
    out += "\nfailed: " + names_of(verdict, Verdict::fail) +
           "\nunresolved: " + names_of(verdict, Verdict::unresolved) + "\n";
    // What would resolve each: a sample shorter than its margin.
    for (const ParameterVerdict& judged : verdict.parameters) {
        if (judged.verdict != Verdict::unresolved) continue;
        // An unresolved margin may have either sign, as the worst edge may lie just inside or just
        // beyond the limit; only its distance from the limit matters here.
        const double margin = std::fabs(judged.margin_ns);
        out += "  " + std::string(measured_label(judged.parameter)) + ": ";
        // Taken apart first, since the rate below divides by the margin.
        if (margin == 0) {
            out += "its worst edge lies on the limit: no sample rate resolves it\n";
        } else {
            char rate[32];
            // The period in ns becomes a rate in MHz: a margin of -2 ns gives 1000 / 2, "faster
            // than 500 MHz".
            std::snprintf(rate, sizeof rate, "%.4g", 1000.0 / margin);
            out += "a sample shorter than " + shortest_text(margin) + " ns (sampling faster than " +
                   rate + " MHz) resolves it\n";
        }
    }
    return out;
}

std::string number_or_empty(bool shown, double value) {
    return shown ? shortest_text(value) : "";
}

struct Fields {
    std::string parameter, bound, cycles, least, greatest, limit, margin, result, worst_at;
};

// Uses the bare symbol, not the label the table prints, because the bound has a field of its own.
// The order of the values must follow the members of Fields.
Fields fields_of(const ParameterVerdict& judged) {
    const bool measured = judged.verdict != Verdict::unmeasured;
    const bool limited = judged.bound != Bound::none;
    return {std::string(judged.symbol),
            bound_name(judged.bound),
            count_text(judged.extremes.cycles),
            number_or_empty(measured, judged.least_ns),
            number_or_empty(measured, judged.greatest_ns),
            shortest_text(judged.limit),
            number_or_empty(measured && limited, judged.margin_ns),
            std::string(verdict_name(judged.verdict)),
            number_or_empty(measured, judged.worst_at_ns)};
}

std::string csv_of(const CaptureVerdict& verdict) {
    std::string out;
    for (std::string_view field : CAPTURE_FIELDS) {
        if (!out.empty()) out += ',';
        out += field;
    }
    out += "\r\n";
    for (const ParameterVerdict& judged : verdict.parameters) {
        const Fields f = fields_of(judged);
        // The cells must stay in the order of CAPTURE_FIELDS, from which the heading row is
        // written.
        out += f.parameter + ',' + f.bound + ',' + f.cycles + ',' + f.least + ',' + f.greatest +
               ',' + f.limit + ',' + f.margin + ',' + f.result + ',' + f.worst_at + "\r\n";
    }
    return out;
}

// Makes a json value of a text from fields_of: ".5" becomes "0.5", "-.5" becomes "-0.5", and an
// empty text becomes null.
std::string json_number(const std::string& text) {
    if (text.empty()) return "null";
    // JSON wants a digit before a point.
    if (text.starts_with('.')) return "0" + text;
    if (text.starts_with("-.")) return "-0" + text.substr(1);
    return text;
}

std::string json_of(const CaptureVerdict& verdict) {
    std::string out = "[";
    bool first = true;
    for (const ParameterVerdict& judged : verdict.parameters) {
        const Fields f = fields_of(judged);
        // The separator goes before each object, so none trails the last one; without parameters
        // the result is still a valid empty array.
        out += first ? "\n" : ",\n";
        first = false;
        out += "{\"parameter\":\"" + f.parameter + "\",\"bound\":\"" + f.bound +
               "\",\"cycles\":" + f.cycles + ",\"least_ns\":" + json_number(f.least) +
               ",\"greatest_ns\":" + json_number(f.greatest) +
               ",\"limit_ns\":" + json_number(f.limit) +
               ",\"worst_margin_ns\":" + json_number(f.margin) + ",\"result\":\"" + f.result +
               "\",\"worst_at_ns\":" + json_number(f.worst_at) + "}";
    }
    out += "\n]\n";
    return out;
}

}  // namespace

std::string capture_report(const CaptureVerdict& verdict, CaptureReportFormat format,
                           const std::string& heading) {
    switch (format) {
        case CaptureReportFormat::table:
            return table_of(verdict, heading);
        case CaptureReportFormat::csv:
            return csv_of(verdict);
        case CaptureReportFormat::json:
            return json_of(verdict);
    }
    // Reached only with a value that is none of the enumerators.
    return {};
}

}  // namespace acbus
