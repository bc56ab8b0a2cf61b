#pragma once
// How a check's times are shown to a reader: with one decimal, as the
// screen shows a timing, except that a failing margin is rounded away from
// zero, so that a failure never shows as "0.0" or as a positive number.

#include <string>
#include <string_view>

#include "design/design_checks.h"

namespace acbus {

enum class DecimalRounding { half_away_from_zero, away_from_zero };

// The value with one decimal, from its exact binary expansion: "120.0",
// "-7.5", "-0.1".
std::string one_decimal(double value, DecimalRounding rounding);
// The same of an exact sum, rounded once from its exact value.
std::string one_decimal(const ExactSum& value, DecimalRounding rounding);

// The available and required times, half away from zero; the margin, away
// from zero when the check fails; each from its exact value.
std::string available_text(const CheckResult& result);
std::string required_text(const CheckResult& result);
std::string margin_text(const CheckResult& result);

std::string_view result_word(const CheckResult& result);  // "pass" or "fail"
std::string_view mended_word(const CheckResult& result);  // "yes" or "no"

}  // namespace acbus
