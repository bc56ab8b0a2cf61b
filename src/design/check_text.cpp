/*
 * Turns a check's result into the words and one-decimal figures shown to a reader, working from
 * exact sums, not from the binary64 fields.
 */
#include "design/check_text.h"

#include "design/exact_sum.h"
#include "print/number_text.h"

namespace acbus {

std::string available_text(const CheckResult& result) {
    return one_decimal_half_away(in_tenths(exact_available(result)));
}

std::string required_text(const CheckResult& result) {
    return one_decimal_half_away(in_tenths(result.required_ns));
}

std::string margin_text(const CheckResult& result) {
    const DecimalTenths margin = in_tenths(exact_margin(result));
    return result.passes ? one_decimal_half_away(margin) : one_decimal_margin(margin);
}

std::string_view result_word(const CheckResult& result) {
    return result.passes ? "pass" : "fail";
}

std::string_view mended_word(const CheckResult& result) {
    // The check is looked up by its address, so result.check must point into the design check
    // table, not to a copy.
    return mended_by_wait_states(*result.check) ? "yes" : "no";
}

}  // namespace acbus
