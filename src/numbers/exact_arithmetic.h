#pragma once
// The arithmetic of Single carried out on the significands in integers, right
// over the whole range: the exponent-gap rule, the 2^−128 underflow, the
// 2^127 overflow and division by zero included. add, multiply and divide take
// it wherever the host's binary32 arithmetic could round otherwise.
//
// Defined in single.cpp, beside the binary32 paths that fall back on them;
// only those paths and the tests that hold them to this arithmetic use them.

#include "numbers/single.h"

namespace acbus {

Single exact_add(Single a, Single b);
Single exact_multiply(Single a, Single b);
Single exact_divide(Single a, Single b);

}  // namespace acbus
