// add, subtract, multiply and divide against the integer arithmetic they fall
// back on: wherever the binary32 shortcut is taken it must give the same
// Single, and everywhere else the same result or the same run-time error.

#include "numbers/exact_arithmetic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "console/runtime_error.h"
#include "numbers/single.h"

namespace acbus {
namespace {

struct Outcome {
    int error = 0;  // the run-time error raised; 0 when there is a value
    Single value;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

template <class Operation>
Outcome outcome_of(Operation operation, Single a, Single b) {
    try {
        return Outcome{0, operation(a, b)};
    } catch (const RuntimeError& error) {
        return Outcome{error.code(), SINGLE_ZERO};
    }
}

std::string describe(Single s) {
    if (is_zero(s)) return "0";
    return std::string(s.negative() ? "-" : "+") + std::to_string(s.significand()) + " x 2^(" +
           std::to_string(s.exponent()) + "-24)";
}

std::string describe(const Outcome& o) {
    return o.error != 0 ? "error " + std::to_string(o.error) : describe(o.value);
}

struct Pairing {
    const char* name;
    Single (*fast)(Single, Single);
    Single (*exact)(Single, Single);
};

Single exact_subtract(Single a, Single b) {
    return exact_add(a, negate(b));
}

const Pairing PAIRINGS[] = {
    {"add", add, exact_add},
    {"subtract", subtract, exact_subtract},
    {"multiply", multiply, exact_multiply},
    {"divide", divide, exact_divide},
};

using Random = std::mt19937_64;

int uniform(Random& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

constexpr std::uint32_t SIGNIFICAND_ALL_ONES = (1u << 24) - 1;

// Powers of two and all-ones significands with their neighbours, where
// rounding carries and the gap rule differ, as often as arbitrary ones.
std::uint32_t draw_significand(Random& random) {
    const auto near = static_cast<std::uint32_t>(uniform(random, 0, 2));
    switch (uniform(random, 0, 4)) {
        case 0:
            return SIGNIFICAND_LEAD + near;
        case 1:
            return SIGNIFICAND_ALL_ONES - near;
        default:
            return std::uniform_int_distribution<std::uint32_t>(SIGNIFICAND_LEAD,
                                                                SIGNIFICAND_ALL_ONES)(random);
    }
}

// Exponents anywhere, at the edges of both ranges, and near each other, so
// that results fall on both sides of 2^−128, 2^−126 and 2^127.
int draw_exponent(Random& random) {
    constexpr int EDGES[] = {-127, -126, -125, -124, -63, -62, 0, 1, 62, 63, 64, 126, 127};
    if (uniform(random, 0, 2) == 0) return EDGES[uniform(random, 0, std::size(EDGES) - 1)];
    return uniform(random, SINGLE_MIN_EXPONENT, SINGLE_MAX_EXPONENT);
}

Single draw_single(Random& random, int exponent) {
    return Single{uniform(random, 0, 1) == 1, draw_significand(random),
                  std::clamp(exponent, SINGLE_MIN_EXPONENT, SINGLE_MAX_EXPONENT)};
}

// The second operand relates to the first the way each operation's edges need:
// gaps of 23 to 26 for sums, exponent sums and differences near the range ends
// for products and quotients, and equal magnitudes for cancellation.
Single draw_partner(Random& random, Single a) {
    switch (uniform(random, 0, 5)) {
        case 0:
            return draw_single(random, a.exponent() + uniform(random, -26, 26));
        case 1:
            return draw_single(random, a.exponent() + (uniform(random, 0, 1) == 0 ? 1 : -1) *
                                                          uniform(random, 23, 26));
        case 2:
            return draw_single(random, uniform(random, -2, 2) - a.exponent() +
                                           (uniform(random, 0, 1) == 0 ? 127 : -127));
        case 3:
            return draw_single(random, a.exponent() + uniform(random, -2, 2) +
                                           (uniform(random, 0, 1) == 0 ? 127 : -127));
        case 4:
            return Single{uniform(random, 0, 1) == 1, a.significand(), a.exponent()};
        default:
            return draw_single(random, draw_exponent(random));
    }
}

TEST(ExactArithmeticTest, SameResultsAsTheIntegerArithmeticOverRandomAndEdgeOperands) {
    Random random(8196);
    constexpr int DRAWS = 400000;
    for (const Pairing& pairing : PAIRINGS) {
        int differences = 0;
        for (int i = 0; i < DRAWS && differences < 10; ++i) {
            const Single a = draw_single(random, draw_exponent(random));
            Single b = draw_partner(random, a);
            if (i % 16 == 0) b = SINGLE_ZERO;
            const Outcome fast = outcome_of(pairing.fast, a, b);
            const Outcome exact = outcome_of(pairing.exact, a, b);
            if (fast != exact) {
                ++differences;
                ADD_FAILURE() << pairing.name << "(" << describe(a) << ", " << describe(b)
                              << "): " << describe(fast) << ", exactly " << describe(exact);
            }
        }
    }
}

TEST(ExactArithmeticTest, SameResultsAtTheRangeEdges) {
    std::vector<Single> edges = {SINGLE_ZERO, SINGLE_MIN, SINGLE_MAX};
    for (const int exponent : {-127, -126, -125, -124, 0, 1, 2, 125, 126, 127}) {
        for (const std::uint32_t significand :
             {SIGNIFICAND_LEAD, SIGNIFICAND_LEAD + 1, SIGNIFICAND_ALL_ONES - 1,
              SIGNIFICAND_ALL_ONES, 0xC00000u})
            edges.push_back(Single{false, significand, exponent});
    }
    const std::size_t positives = edges.size();
    for (std::size_t i = 0; i < positives; ++i) edges.push_back(negate(edges[i]));
    for (const Pairing& pairing : PAIRINGS) {
        for (const Single a : edges) {
            for (const Single b : edges) {
                EXPECT_EQ(outcome_of(pairing.fast, a, b), outcome_of(pairing.exact, a, b))
                    << pairing.name << "(" << describe(a) << ", " << describe(b) << ")";
            }
        }
    }
}

}  // namespace
}  // namespace acbus
