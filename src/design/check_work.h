#pragma once
// A check's work shown: the operands that decided it, each named and with
// one decimal as the check table rounds its times, the available time they
// make, the required value and the margin, from the check's own exact values:
// "TAVDV max 132.5 − latch 25.0 − buffer 0.0 = 107.5 ≥ tACC 150.0: margin
// −42.5". A check of one operand has no sum: "TRHDZ max 62.5 ≥ tDF 50.0:
// margin 12.5".

#include <string>

#include "console/argument_sources.h"
#include "design/design_checks.h"

namespace acbus {

std::string check_work(const CheckResult& result, MessageCharset charset);

}  // namespace acbus
