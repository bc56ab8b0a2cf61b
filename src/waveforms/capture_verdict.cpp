/*
 * Judges the extremes of a bus measurement against the computed timing table. judge_capture walks
 * the measured parameters, finds the limit of each by its label, picks the extreme that matters
 * for its bound and hands it to judge_interval, which allows for one sample either way. The
 * decision is made on ticks and the Single limit; the binary64 figures in ns are filled in beside
 * it for showing only. Labels tie everything together: a parameter's label gives its symbol, its
 * bound and its row in the table.
 */
#include "waveforms/capture_verdict.h"

#include <stdexcept>
#include <string>

#include "numbers/binary64.h"
#include "print/number_text.h"

namespace acbus {
namespace {

// The computed value of the row with this label, trimmed ("TAVDV max").
Single value_labelled(const TimingTable& table, std::string_view label) {
    for (const TimingRow& row : parameter_rows(table))
        if (trimmed(row.label) == label) return row.value_ns;
    // The labels come from the program, not from the capture, so a missing row is a programming
    // error and must not pass as a limit of zero.
    throw std::logic_error("no timing row " + std::string(label));
}

}  // namespace

std::string_view verdict_name(Verdict verdict) {
    switch (verdict) {
        case Verdict::pass:
            return "pass";
        case Verdict::fail:
            return "fail";
        case Verdict::unresolved:
            return "unresolved";
        case Verdict::info:
            return "info";
        case Verdict::unmeasured:
            return "unmeasured";
    }
    return "";
}

IdleLimits idle_limits(const TimingTable& table) {
    return {value_labelled(table, "TRHLH max"), value_labelled(table, "TWHLH max"),
            value_labelled(table, "TCLCL")};
}

// The bound is read off the end of the label: "TAVDV max" gives max, and a label without either
// ending, such as "TCLCL", gives none.
Bound measured_bound(Measured parameter) {
    const std::string_view label = measured_label(parameter);
    return label.ends_with(" min")   ? Bound::min
           : label.ends_with(" max") ? Bound::max
                                     : Bound::none;
}

Single measured_limit(const TimingTable& table, Measured parameter) {
    return value_labelled(table, measured_label(parameter));
}

Verdict judge_interval(std::int64_t ticks, Bound bound, Single limit, const TimeBase& base,
                       const SampleInTicks& step) {
    if (bound == Bound::none) return Verdict::info;
    // The edge one sample either way: its near end and its far end.
    const bool max = bound == Bound::max;
    // The sample is added as a fraction because it need not be a whole number of ticks.
    const TickInterval low{ticks, -step.numerator, step.denominator};
    const TickInterval high{ticks, step.numerator, step.denominator};
    // Equality counts on both sides, since the true interval never reaches the ends of its range.
    // With a max of 40 ns and a sample of 5 ns, 35 passes (up to 40), 45 fails (from 40) and 38 is
    // unresolved (33 to 43).
    const bool all_meet = max ? compare_interval(high, base, {limit}) <= 0
                              : compare_interval(low, base, {limit}) >= 0;
    const bool none_meets = max ? compare_interval(low, base, {limit}) >= 0
                                : compare_interval(high, base, {limit}) <= 0;
    return all_meet ? Verdict::pass : none_meets ? Verdict::fail : Verdict::unresolved;
}

CaptureVerdict judge_capture(const BusMeasurement& measurement, const TimingTable& table,
                             const SampleInTicks& step) {
    CaptureVerdict verdict;
    verdict.counts = measurement.counts();
    const TimeBase& base = measurement.header().base;
    verdict.sample_ns = interval_ns({0, step.numerator, step.denominator}, base);
    // The index serves both as the enumerator and as the position in extremes(), so the two must
    // keep the same order.
    for (int index = 0; index < MEASURED_COUNT; ++index) {
        const auto parameter = static_cast<Measured>(index);
        // A parameter whose channels are absent gets no entry at all, unlike one that has its
        // channels but no cycle, which is listed as unmeasured.
        if (!measurable(parameter, measurement.present())) continue;
        const std::string_view label = measured_label(parameter);
        ParameterVerdict judged{};
        judged.parameter = parameter;
        // Without a space in the label, find gives npos and the whole label is the symbol. The
        // symbol is a view, so the label's characters must outlive the verdict.
        judged.symbol = label.substr(0, label.find(' '));
        judged.bound = measured_bound(parameter);
        judged.limit = value_labelled(table, label);
        judged.extremes = measurement.extremes()[index];
        const Extremes& seen = judged.extremes;
        // A parameter without a bound is treated like a min here, so its worst is its least.
        const bool max = judged.bound == Bound::max;
        judged.worst = max ? seen.greatest : seen.least;
        judged.worst_at = max ? seen.greatest_at : seen.least_at;
        judged.least_ns = interval_ns({seen.least, 0, 1}, base);
        judged.greatest_ns = interval_ns({seen.greatest, 0, 1}, base);
        judged.worst_at_ns = interval_ns({judged.worst_at, 0, 1}, base);
        const double worst_ns = interval_ns({judged.worst, 0, 1}, base);
        const double limit_ns = to_binary64(judged.limit);
        // Positive when the limit is met, negative when it is broken: a max of 40 ns with a worst
        // of 42 gives -2.
        judged.margin_ns = max ? limit_ns - worst_ns : worst_ns - limit_ns;
        // With no cycle seen, the figures filled in above mean nothing; readers have to look at
        // the verdict before showing them.
        if (seen.cycles == 0) {
            judged.verdict = Verdict::unmeasured;
        } else {
            judged.verdict = judge_interval(judged.worst, judged.bound, judged.limit, base, step);
        }
        verdict.any_failed = verdict.any_failed || judged.verdict == Verdict::fail;
        verdict.any_unresolved = verdict.any_unresolved || judged.verdict == Verdict::unresolved;
        verdict.parameters.push_back(judged);
    }
    return verdict;
}

}  // namespace acbus
