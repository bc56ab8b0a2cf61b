#pragma once
// The free-format text of a Single: at most 7 significant digits, in plain
// form while every digit lies between the places of 10^6 and 10^−7, else in
// exponent form ("1.234568E+07").

#include <string>

#include "numbers/single.h"

namespace acbus {

inline constexpr int FREE_FORMAT_DIGITS = 7;

// The sign position (a blank or "-") and the number, without the blank that
// print_item writes after it. At most 13 characters.
std::string free_format(Single value);

}  // namespace acbus
