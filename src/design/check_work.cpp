/*
 * Writes a check out as a line of arithmetic: timings, then added delays, then subtracted ones,
 * the required value and the margin. One operand count runs through the three loops and decides
 * whether a sum is shown.
 */
#include "design/check_work.h"

#include "design/check_text.h"
#include "design/exact_sum.h"
#include "print/number_text.h"
#include "print/work_text.h"

namespace acbus {
namespace {

std::string operand(std::string_view name, Single value, MessageCharset charset) {
    return std::string(name) + " " +
           signed_number(one_decimal_half_away(in_tenths(exact_sum_of(value))), charset);
}

}  // namespace

std::string check_work(const CheckResult& result, MessageCharset charset) {
    const WorkSigns signs = work_signs(charset);
    const DesignCheck& check = *result.check;
    std::string sum;
    int operands = 0;
    const auto labels = parameters_of(check);
    for (std::size_t p = 0; p < labels.size(); ++p, ++operands)
        sum +=
            (operands > 0 ? " + " : "") + operand(trimmed(labels[p]), result.timings[p], charset);
    const auto added = added_of(check);
    // The plus sign is unconditional here because every check in the table has at least one timing
    // before it.
    for (std::size_t a = 0; a < added.size(); ++a, ++operands)
        sum += " + " + operand(name_of(*added[a]).name, result.added[a], charset);
    const auto delays = delays_of(check);
    for (std::size_t d = 0; d < delays.size(); ++d, ++operands)
        sum += " " + std::string(signs.minus) + " " +
               operand(name_of(*delays[d]).name, result.delays[d], charset);
    // The total is rounded from the exact sum, not added up from the printed operands: two timings
    // of 10.04 print as 10.0 + 10.0 = 20.1.
    if (operands > 1) sum += " = " + signed_number(available_text(result), charset);
    return sum + " " + std::string(signs.at_least) + " " +
           operand(name_of(check.required).name, result.required, charset) + ": margin " +
           signed_number(margin_text(result), charset);
}

}  // namespace acbus
