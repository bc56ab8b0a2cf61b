#pragma once
// The free-format text of a Single: at most 7 significant digits, in plain
// form while every digit lies between the places of 10^6 and 10^−7, else in
// exponent form ("1.234568E+07").

#include <cstddef>
#include <string>

#include "numbers/single.h"

namespace acbus {

inline constexpr int FREE_FORMAT_DIGITS = 7;
inline constexpr std::size_t FREE_FORMAT_MAX_LENGTH = 13;

// The sign position (a blank or "-") and the number, without the blank that
// print_item writes after it. At most 13 characters.
std::string free_format(Single value);

// The same text written at `out`, which has room for FREE_FORMAT_MAX_LENGTH
// characters; returns the end of it.
char* free_format(Single value, char* out);

}  // namespace acbus
