#pragma once
// The operands every benchmark and its counterpart share: pseudo-random values
// over two spreads, each held both as a Single and as the binary32 of the same
// value, so that an operation and its standard-library or hardware counterpart
// see exactly the same numbers.

#include <cstddef>
#include <string>
#include <vector>

#include "numbers/single.h"

namespace acbus::bench {

enum class Spread {
    whole_range,  // every exponent with a normal binary32 twin, both signs
    timings,      // magnitudes from 0.001 to 10000, spread evenly in their logarithm
};

inline constexpr Spread SPREADS[] = {Spread::whole_range, Spread::timings};

const char* spread_name(Spread spread);

struct Value {
    Single single;
    float binary32;
};

struct Pair {
    Value a;
    Value b;
};

enum class PairKind { sum, product, quotient };

// Values of the spread; 4096 of them, the same on every call.
std::vector<Value> values(Spread spread);

// Operand pairs of the spread whose exact sum, product or quotient stays in
// the normal range of both number types, so that no call raises and neither
// side meets a subnormal. Every other sum pair has close exponents, where
// alignment and cancellation do the most work.
std::vector<Pair> pairs(Spread spread, PairKind kind);

// Number texts of the spread as the program shows them, without the blank of
// the sign position, for the readers of numbers.
std::vector<std::string> texts(Spread spread);

}  // namespace acbus::bench
