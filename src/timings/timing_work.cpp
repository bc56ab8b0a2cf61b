#include "timings/timing_work.h"

#include "print/number_text.h"
#include "print/work_text.h"

namespace acbus {

std::string timing_work(const TimingRow& row, const TimingSteps& steps, MessageCharset charset) {
    const WorkSigns signs = work_signs(charset);
    const std::string times(signs.times);
    auto shown = [&](Single value) { return signed_number(one_decimal_as_shown(value), charset); };

    // The TOSC row is the oscillator period itself, "TOSC = TOSC" as a
    // formula in TOSC: its work is the division it comes from.
    if (trimmed(row.label) == "TOSC") return "1000 / XTAL = " + shown(steps.value);
    std::string formula;
    if (compare(row.tosc_factor, single_from_integer(1)) != Ordering::equal)
        formula = signed_number(free_format_trimmed(row.tosc_factor), charset) + times;
    formula += "TOSC";
    std::string numbers = shown(steps.product);
    // The offset is subtracted; a negative one shows as the addition it is.
    if (!is_zero(row.offset_ns)) {
        const bool adds = row.offset_ns.negative();
        const std::string sign = adds ? " + " : " " + std::string(signs.minus) + " ";
        const std::string offset =
            free_format_trimmed(adds ? negate(row.offset_ns) : row.offset_ns);
        formula += sign + offset;
        numbers += sign + offset;
    }
    if (steps.wait_extra) {
        formula += " + 2" + times + "TOSC" + times + "n";
        numbers += " + " + shown(*steps.wait_extra);
    }
    const std::string value = shown(steps.value);
    if (is_zero(row.offset_ns) && !steps.wait_extra) return formula + " = " + value;
    return formula + " = " + numbers + " = " + value;
}

std::string labelled_timing_work(const TimingRow& row, const TimingSteps& steps,
                                 MessageCharset charset) {
    return std::string(trimmed(row.label)) + " = " + timing_work(row, steps, charset);
}

}  // namespace acbus
