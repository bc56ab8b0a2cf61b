#pragma once
// How a check's times are shown to a reader: with one decimal, rounded half
// away from zero from the exact value, except that a failing margin is
// rounded away from zero, so that a failure never shows as "0.0" or as a
// positive number.

#include <string>
#include <string_view>

#include "design/design_checks.h"

namespace acbus {

// The available and required times, half away from zero; the margin, away
// from zero when the check fails; each from its exact value.
std::string available_text(const CheckResult& result);
std::string required_text(const CheckResult& result);
std::string margin_text(const CheckResult& result);

std::string_view result_word(const CheckResult& result);  // "pass" or "fail"
std::string_view mended_word(const CheckResult& result);  // "yes" or "no"

}  // namespace acbus
