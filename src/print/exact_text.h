#pragma once
// Texts that give a value back exactly: the shortest decimal that reads back
// to the same Single, or to the same binary64. For scripts, which should
// never compare against the screen's one decimal.

#include <string>

#include "numbers/single.h"

namespace acbus {

// The shortest decimal whose nearest Single is the value: "62.5",
// "83.33334", "-7.5", "1e-30".
std::string exact_single_text(Single value);

// The shortest decimal whose nearest binary64 is the value: "59.96721649169922".
std::string exact_binary64_text(double value);

}  // namespace acbus
