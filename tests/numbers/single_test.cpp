// The arithmetic of Single: exact results of the operations the system relies on, its faults,
// and agreement with the host's binary32 arithmetic over random operands wherever the two
// number sets coincide.

#include "numbers/single.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>

#include "console/runtime_error.h"
#include "support/exact_value.h"

namespace acbus {

// Failures show the exact value and the fields.
static void PrintTo(const Single& value, std::ostream* out) {
    *out << testing::exact_decimal(value) << " {" << (value.negative() ? "-" : "+") << " 0x"
         << std::hex << value.significand() << std::dec << " E" << value.exponent() << "}";
}

namespace {

using testing::exact_decimal;
using testing::from_float;
using testing::to_float;

// In a wider evaluation type a sum could be rounded to that type first and to 24 bits afterwards,
// and the second rounding can land on the other neighbour.
static_assert(FLT_EVAL_METHOD == 0, "binary32 reference results must not carry excess precision");

// 0xFFFFFF, the largest significand. Rounding up from here carries into the next power of two.
constexpr std::uint32_t SIGNIFICAND_ALL_ONES = (1u << 24) - 1;

// 2^k, that is 0.1b × 2^(k+1).
Single power_of_two(int k) {
    // 1 is power_of_two(0), with exponent 1. k may run from −128, which gives the exponent −127 of
    // SINGLE_MIN, to 126, which gives the top exponent 127.
    return Single{false, SIGNIFICAND_LEAD, k + 1};
}
Single whole(std::int64_t value) {
    return single_from_integer(value);
}

// Goes through the PrintTo that gtest also finds for failed comparisons, so streamed messages and
// gtest's own show a value in the same form.
std::string describe(Single value) {
    std::ostringstream out;
    PrintTo(value, &out);
    return out.str();
}

// The code of the run-time error that `operation` raises, or 0 when it returns a value.
int error_raised_by(const std::function<void()>& operation) {
    // Only a RuntimeError becomes a code. Any other exception leaves the helper and fails the test
    // through gtest.
    try {
        operation();
    } catch (const RuntimeError& error) {
        return error.code();
    }
    return 0;
}

// The enumerator's number is added to the seed of the random test, so reordering these changes the
// operands each operation is tried on.
enum class Operation { add, subtract, multiply, divide };

const char* name_of(Operation operation) {
    switch (operation) {
        case Operation::add:
            return "add";
        case Operation::subtract:
            return "subtract";
        case Operation::multiply:
            return "multiply";
        case Operation::divide:
            return "divide";
    }
    return "?";
}

// Lets the tables and the random tests name an operation as data. A RuntimeError raised by the
// arithmetic passes straight through to the caller.
Single apply(Operation operation, Single a, Single b) {
    switch (operation) {
        case Operation::add:
            return add(a, b);
        case Operation::subtract:
            return subtract(a, b);
        case Operation::multiply:
            return multiply(a, b);
        case Operation::divide:
            return divide(a, b);
    }
    return SINGLE_ZERO;
}

// ---------------------------------------------------------------------------------------------
// Exact results

struct ExactCase {
    const char* what;
    Operation operation;
    Single a;
    Single b;
    const char* expected;  // every digit of the result
};

TEST(SingleArithmetic, GivesTheExactRoundedValue) {
    // 1 / 3 rounds up to 0xAAAAAB × 2^−25. Three times that is 1 + 2^−25, a quarter of a unit
    // above 1, so the product comes back as 1.
    const Single third = divide(whole(1), whole(3));
    // In the row for 250 the exact product is 250.00000762939453125, half of the unit 2^−16 above
    // 250, so the tie goes to 250, whose last bit is 0. Below 1 the unit is 2^−24, so 1 − 3 ×
    // 2^−25 is one and a half units down, again a tie.
    const ExactCase cases[] = {
        {"1000 / 12", Operation::divide, whole(1000), whole(12), "83.33333587646484375"},
        {"1000 / 16", Operation::divide, whole(1000), whole(16), "62.5"},
        {"1000 / 7", Operation::divide, whole(1000), whole(7), "142.857147216796875"},
        {"1000 / 3", Operation::divide, whole(1000), whole(3), "333.333343505859375"},
        {"0.1 + 0.2", Operation::add, from_float(0.1f), from_float(0.2f),
         "0.300000011920928955078125"},
        {"3 × (1 / 3)", Operation::multiply, whole(3), third, "1"},
        {"3 × 83.33333587646484375, a tie to the even 250", Operation::multiply, whole(3),
         from_float(83.33333587646484375f), "250"},
        {"1 − 2^−25, a tie to the even 1", Operation::subtract, whole(1), power_of_two(-25), "1"},
        {"1 − 2^−24", Operation::subtract, whole(1), power_of_two(-24),
         "0.999999940395355224609375"},
        {"1 − 3 × 2^−25 (gap 24), a tie to the even lower value", Operation::subtract, whole(1),
         multiply(whole(3), power_of_two(-25)), "0.99999988079071044921875"},
        {"1 − 3 × 2^−27 (gap 26)", Operation::subtract, whole(1),
         multiply(whole(3), power_of_two(-27)), "1"},
        {"−0.1 − 0.2", Operation::subtract, from_float(-0.1f), from_float(0.2f),
         "-0.300000011920928955078125"},
        {"−1000 / 12", Operation::divide, whole(-1000), whole(12), "-83.33333587646484375"},
        {"SINGLE_MAX + 2^101 stays below the midpoint", Operation::add, SINGLE_MAX,
         power_of_two(101), "170141173319264429905852091742258462720"},
    };
    for (const ExactCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(exact_decimal(apply(c.operation, c.a, c.b)), c.expected);
    }
}

TEST(SingleArithmetic, CancellationGivesPlainZeroEqualToZero) {
    // The zero is checked by ==, by compare and by its digits, since a leftover sign or exponent
    // could upset one of them and not the others.
    const Single difference = subtract(whole(5), whole(5));
    EXPECT_EQ(difference, SINGLE_ZERO);
    EXPECT_EQ(compare(difference, SINGLE_ZERO), Ordering::equal);
    EXPECT_EQ(exact_decimal(difference), "0");
}

// Below 2^−126 a Single keeps all 24 bits, down to 2^−128; below that there is only zero, and
// the test is made on the exact value, before rounding.
TEST(SingleArithmetic, KeepsFullPrecisionDownToTwoToTheMinus128) {
    // Supplies the significand expected of 2^−126 / 3: dividing a power of two by 3 gives the same
    // 24 bits, and the exponent −1 of 1 / 3 becomes −127.
    const Single third = divide(whole(1), whole(3));
    // (1 + 2^−23)·2^−64 and (1 − 2^−23)·2^−64: their product is (1 − 2^−46)·2^−128.
    const Single above{false, SIGNIFICAND_LEAD + 1, -63};
    const Single below{false, SIGNIFICAND_ALL_ONES - 1, -64};
    // The results are computed while the table is built, so an unexpected RuntimeError ends the
    // test before any row is compared.
    struct Case {
        const char* what;
        Single result;
        Single expected;
    } cases[] = {
        {"SINGLE_MIN × (1 + 2^−23)", multiply(SINGLE_MIN, Single{false, SIGNIFICAND_LEAD + 1, 1}),
         Single{false, SIGNIFICAND_LEAD + 1, -127}},
        {"2^−126 / 3", divide(power_of_two(-126), whole(3)),
         Single{false, third.significand(), -127}},
        {"SINGLE_MIN + SINGLE_MIN", add(SINGLE_MIN, SINGLE_MIN), power_of_two(-127)},
        {"(1 − 2^−46)·2^−127 rounds up to 2^−127", multiply(above, scale_by_power_of_two(below, 1)),
         power_of_two(-127)},
        {"(1 − 2^−46)·2^−128 lies below 2^−128, though it rounds to it", multiply(above, below),
         SINGLE_ZERO},
        {"(1 − 2^−24)·2^−127 / 2 has 24 bits but lies below 2^−128",
         divide(Single{false, SIGNIFICAND_ALL_ONES, -127}, whole(2)), SINGLE_ZERO},
        {"SINGLE_MIN / 2", divide(SINGLE_MIN, whole(2)), SINGLE_ZERO},
        {"SINGLE_MIN × 0.5", multiply(SINGLE_MIN, from_float(0.5f)), SINGLE_ZERO},
        {"−SINGLE_MIN × 0.5", multiply(negate(SINGLE_MIN), from_float(0.5f)), SINGLE_ZERO},
        {"(1 + 2^−23)·2^−128 − 2^−128 = 2^−151",
         subtract(Single{false, SIGNIFICAND_LEAD + 1, -127}, SINGLE_MIN), SINGLE_ZERO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result, c.expected);
    }
}

// The product misses 2^126 by 2^80, while the units just below 2^126 are 2^102 wide. Rounding up
// runs past the 24 one bits, so the significand must become SIGNIFICAND_LEAD and the exponent rise
// by one.
TEST(SingleArithmetic, CarriesRoundingIntoTheNextPowerOfTwo) {
    // (1 + 2^−23)·2^63 × (1 − 2^−23)·2^63 is (1 − 2^−46)·2^126.
    EXPECT_EQ(multiply(Single{false, SIGNIFICAND_LEAD + 1, 64},
                       Single{false, SIGNIFICAND_ALL_ONES - 1, 63}),
              power_of_two(126));
}

TEST(SingleArithmetic, ScalingByAPowerOfTwoIsExact) {
    // Halving SINGLE_MAX lowers only its exponent, from 127 to 126, so doubling has to bring back
    // all 24 one bits without reporting overflow.
    EXPECT_EQ(scale_by_power_of_two(divide(SINGLE_MAX, whole(2)), 1), SINGLE_MAX);
    EXPECT_EQ(scale_by_power_of_two(divide(whole(1000), whole(12)), 1),
              multiply(divide(whole(1000), whole(12)), whole(2)));
    // From exponent −127 to 127, the longest upward shift that a nonzero value can take. One step
    // more is among the overflow cases below.
    EXPECT_EQ(scale_by_power_of_two(negate(SINGLE_MIN), 254), negate(power_of_two(126)));
    EXPECT_EQ(scale_by_power_of_two(whole(-3), 0), whole(-3));
}

// ---------------------------------------------------------------------------------------------
// Faults

TEST(SingleArithmetic, RaisesOverflowAndDivisionByZero) {
    // Lies between 2^126 and 2^127, so it already has the top exponent 127 and doubling it leaves
    // the range.
    const Single big = from_float(1E+38f);
    // (1 + 2^−23)·2^63 × (1 − 2^−23)·2^64 is (1 − 2^−46)·2^127: only the rounding carry
    // reaches 2^127.
    const Single carry_a{false, SIGNIFICAND_LEAD + 1, 64};
    const Single carry_b{false, SIGNIFICAND_ALL_ONES - 1, 64};
    // SINGLE_MAX is 2^127 − 2^103, so adding 2^102 lands midway between it and 2^127. The tie goes
    // to the even 2^127, which is out of range, whereas the 2^101 of the exact cases rounds back
    // to SINGLE_MAX.
    struct Case {
        const char* what;
        // Held back until error_raised_by calls it inside its try block; run while the table is
        // built, the first fault would end the test.
        std::function<void()> operation;
        // 0 means that no error is expected, as for 0 / 5: a zero dividend is a fault only when
        // the divisor is zero too.
        int code;
    } cases[] = {
        {"SINGLE_MAX + SINGLE_MAX", [] { add(SINGLE_MAX, SINGLE_MAX); }, ERROR_OVERFLOW},
        {"1E+38 + 1E+38", [&] { add(big, big); }, ERROR_OVERFLOW},
        {"−1E+38 − 1E+38", [&] { subtract(negate(big), big); }, ERROR_OVERFLOW},
        {"1E+38 × 2", [&] { multiply(big, whole(2)); }, ERROR_OVERFLOW},
        {"SINGLE_MAX / 0.5", [] { divide(SINGLE_MAX, from_float(0.5f)); }, ERROR_OVERFLOW},
        {"doubling 1E+38", [&] { scale_by_power_of_two(big, 1); }, ERROR_OVERFLOW},
        {"doubling 2^126", [] { scale_by_power_of_two(power_of_two(126), 1); }, ERROR_OVERFLOW},
        {"doubling −2^126", [] { scale_by_power_of_two(negate(power_of_two(126)), 1); },
         ERROR_OVERFLOW},
        {"doubling SINGLE_MAX", [] { scale_by_power_of_two(SINGLE_MAX, 1); }, ERROR_OVERFLOW},
        {"SINGLE_MIN × 2^255", [] { scale_by_power_of_two(SINGLE_MIN, 255); }, ERROR_OVERFLOW},
        {"SINGLE_MAX + 2^102, a tie carried to 2^127", [] { add(SINGLE_MAX, power_of_two(102)); },
         ERROR_OVERFLOW},
        {"a product carried to 2^127", [&] { multiply(carry_a, carry_b); }, ERROR_OVERFLOW},
        {"a product carried to −2^127", [&] { multiply(negate(carry_a), carry_b); },
         ERROR_OVERFLOW},
        {"1 / 0", [] { divide(whole(1), SINGLE_ZERO); }, ERROR_DIVISION_BY_ZERO},
        {"0 / 0", [] { divide(SINGLE_ZERO, SINGLE_ZERO); }, ERROR_DIVISION_BY_ZERO},
        {"SINGLE_MAX / 0", [] { divide(SINGLE_MAX, SINGLE_ZERO); }, ERROR_DIVISION_BY_ZERO},
        {"0 / 5", [] { divide(SINGLE_ZERO, whole(5)); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(error_raised_by(c.operation), c.code);
    }
}

// ---------------------------------------------------------------------------------------------
// Zero operands and comparison

TEST(SingleArithmetic, ZeroOperandsAreSettledFirst) {
    // Both signs, both ends of the range and a rounded quotient, so that a zero operand handled by
    // the general path, with its shifts and range checks, would be likely to show.
    const Single values[] = {whole(1000), negate(SINGLE_MIN), SINGLE_MAX,
                             divide(whole(-1000), whole(12))};
    for (const Single x : values) {
        SCOPED_TRACE(describe(x));
        EXPECT_EQ(add(SINGLE_ZERO, x), x);
        EXPECT_EQ(add(x, SINGLE_ZERO), x);
        EXPECT_EQ(subtract(x, SINGLE_ZERO), x);
        // Zero minus x is x with its sign turned. The expected value is built from the fields, so
        // the check does not lean on negate.
        EXPECT_EQ(subtract(SINGLE_ZERO, x), (Single{!x.negative(), x.significand(), x.exponent()}));
        EXPECT_EQ(multiply(SINGLE_ZERO, x), SINGLE_ZERO);
        EXPECT_EQ(multiply(x, SINGLE_ZERO), SINGLE_ZERO);
        EXPECT_EQ(divide(SINGLE_ZERO, x), SINGLE_ZERO);
    }
    // The same shift makes SINGLE_MIN overflow, so zero has to be settled before its exponent is
    // moved.
    EXPECT_EQ(scale_by_power_of_two(SINGLE_ZERO, 255), SINGLE_ZERO);
}

TEST(SingleArithmetic, NeverGivesANegativeZero) {
    // The ways a minus sign could survive on zero: cancellation, a zero operand, a negative result
    // too small to keep, negation, and a constructor given a sign and an exponent with a zero
    // significand.
    const Single zeros[] = {
        subtract(whole(-5), whole(-5)),
        add(whole(-5), whole(5)),
        multiply(whole(-3), SINGLE_ZERO),
        multiply(SINGLE_ZERO, whole(-3)),
        divide(SINGLE_ZERO, whole(-5)),
        subtract(SINGLE_ZERO, SINGLE_ZERO),
        multiply(negate(SINGLE_MIN), SINGLE_MIN),
        divide(negate(SINGLE_MIN), SINGLE_MAX),
        negate(SINGLE_ZERO),
        Single{true, 0, 17},
    };
    for (const Single zero : zeros) {
        EXPECT_EQ(zero, SINGLE_ZERO) << describe(zero);
        // The fields are read one by one as well, because an operator== that overlooked the sign
        // of zero would pass the check above.
        EXPECT_FALSE(zero.negative());
        EXPECT_EQ(zero.significand(), 0u);
        EXPECT_EQ(zero.exponent(), 0);
    }
}

TEST(SingleArithmetic, GivesBackTheSignSignificandAndExponentItWasMadeOf) {
    struct Fields {
        bool negative;
        std::uint32_t significand;
        int exponent;
    };
    // The ends of the exponent range are paired with the smallest and largest significands, then
    // mixed patterns follow. Each significand has its top bit set, as a nonzero Single needs.
    const Fields cases[] = {
        {false, SIGNIFICAND_LEAD, SINGLE_MIN_EXPONENT},
        {true, SIGNIFICAND_LEAD, SINGLE_MIN_EXPONENT},
        {false, SIGNIFICAND_ALL_ONES, SINGLE_MAX_EXPONENT},
        {true, SIGNIFICAND_ALL_ONES, SINGLE_MAX_EXPONENT},
        {true, SIGNIFICAND_LEAD + 1, -126},
        {false, 0xABCDEFu, -125},
        {true, 0xC00000u, 0},
        {false, 0x800001u, 1},
    };
    for (const Fields& c : cases) {
        const Single value{c.negative, c.significand, c.exponent};
        EXPECT_EQ(value.negative(), c.negative) << describe(value);
        EXPECT_EQ(value.significand(), c.significand) << describe(value);
        EXPECT_EQ(value.exponent(), c.exponent) << describe(value);
        // The sign must take part in ==, and turning it twice must leave the other fields as they
        // were.
        EXPECT_NE(value, negate(value)) << describe(value);
        EXPECT_EQ(negate(negate(value)), value) << describe(value);
    }
}

TEST(SingleArithmetic, ComparesByValue) {
    // 1.5 and 1.25 share the exponent 1, so only their significands, 0xC00000 and 0xA00000, can
    // order them. Negated, the order turns round.
    const Single one_and_a_half = from_float(1.5f);
    const Single one_and_a_quarter = from_float(1.25f);
    // Between negative values the larger magnitude is the lesser value: −2 has the exponent 2 and
    // −1 the exponent 1, yet −2 comes first.
    struct Case {
        Single a;
        Single b;
        Ordering expected;
    } cases[] = {
        {SINGLE_ZERO, subtract(whole(5), whole(5)), Ordering::equal},
        {whole(-1), SINGLE_ZERO, Ordering::less},
        {whole(-2), whole(-1), Ordering::less},
        {whole(-1), whole(-2), Ordering::greater},
        {whole(1), whole(2), Ordering::less},
        {whole(2), whole(1), Ordering::greater},
        {whole(1), whole(-1), Ordering::greater},
        {one_and_a_half, one_and_a_quarter, Ordering::greater},
        {negate(one_and_a_half), negate(one_and_a_quarter), Ordering::less},
        {SINGLE_ZERO, SINGLE_MIN, Ordering::less},
        {negate(SINGLE_MIN), SINGLE_ZERO, Ordering::less},
        {SINGLE_MAX, power_of_two(126), Ordering::greater},
        {whole(1), multiply(whole(3), divide(whole(1), whole(3))), Ordering::equal},
        {negate(SINGLE_MAX), negate(SINGLE_MAX), Ordering::equal},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compare(c.a, c.b), c.expected) << describe(c.a) << " vs " << describe(c.b);
    }
}

// ---------------------------------------------------------------------------------------------
// The exponent-gap rule

bool is_effective_subtraction(Operation operation, Single a, Single b) {
    // Adding takes a difference of magnitudes when the signs differ, subtracting when they agree:
    // 5 + (−3) and 5 − 3 both give true. The formula has meaning for these two operations only.
    return (a.negative() != b.negative()) == (operation == Operation::add);
}

// The one case where leaving the larger operand unchanged differs from rounding the exact
// value: the exact value lies below the midpoint to the power of two's lower neighbour.
bool is_gap_exception(Operation operation, Single a, Single b) {
    if (operation != Operation::add && operation != Operation::subtract) return false;
    // The neighbour below 1 is 1 − 2^−24, and the midpoint is 1 − 2^−25. With exponents 25 apart,
    // 1 − 3 × 2^−26 lies below that midpoint and yet stays 1. At a gap of 26 the smaller operand
    // is under 2^−25, so rounding gives 1 as well.
    if (!is_effective_subtraction(operation, a, b) || std::abs(a.exponent() - b.exponent()) != 25)
        return false;
    const Single larger = a.exponent() > b.exponent() ? a : b;
    const Single smaller = a.exponent() > b.exponent() ? b : a;
    // A smaller operand with exactly SIGNIFICAND_LEAD is 2^−25 beside 1: a tie, which goes to the
    // even 1 and agrees with the rule. A larger operand that is no power of two has a neighbour
    // twice as far below it, out of reach at this gap.
    return larger.significand() == SIGNIFICAND_LEAD && smaller.significand() > SIGNIFICAND_LEAD;
}

Single larger_operand_result(Operation operation, Single a, Single b) {
    // The exponents must differ, which holds for pairs accepted by is_gap_exception; equal ones
    // would fall through to b.
    if (a.exponent() > b.exponent()) return a;
    // When b is the larger operand of a − b, the result takes the opposite sign: 3 × 2^−26 − 1
    // gives −1.
    return operation == Operation::subtract ? negate(b) : b;
}

// The host's answer, rounded to nearest with ties to even. Overflow comes back as infinity, not as
// an exception, so the caller has to test the magnitude.
float binary32_result(Operation operation, float a, float b) {
    // Separate volatile stores keep every operation a single binary32 rounding.
    volatile float x = a;
    volatile float y = b;
    volatile float result = 0.0f;
    switch (operation) {
        case Operation::add:
            result = x + y;
            break;
        case Operation::subtract:
            result = x - y;
            break;
        case Operation::multiply:
            result = x * y;
            break;
        case Operation::divide:
            result = x / y;
            break;
    }
    return result;
}

TEST(SingleExponentGap, KeepsTheLargerOperandWhereRoundingWouldNot) {
    // Has the exponent −24, 25 below that of 1, and the significand 0xC00000, above
    // SIGNIFICAND_LEAD, so it meets both conditions of the exception.
    const Single three_times_2_to_minus_26 = multiply(whole(3), power_of_two(-26));
    struct Case {
        Operation operation;
        Single a;
        Single b;
        Single expected;
    } cases[] = {
        {Operation::subtract, whole(1), three_times_2_to_minus_26, whole(1)},
        {Operation::add, whole(1), negate(three_times_2_to_minus_26), whole(1)},
        {Operation::add, whole(-1), three_times_2_to_minus_26, whole(-1)},
        {Operation::subtract, three_times_2_to_minus_26, whole(1), whole(-1)},
        {Operation::subtract, negate(three_times_2_to_minus_26), whole(-1), whole(1)},
        {Operation::subtract, power_of_two(126), Single{false, SIGNIFICAND_ALL_ONES, 102},
         power_of_two(126)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(apply(c.operation, c.a, c.b), c.expected)
            << name_of(c.operation) << " " << describe(c.a) << ", " << describe(c.b);
    }
}

TEST(SingleExponentGap, KeepsTheLargerOperandInEveryCaseOfTheException) {
    // The fixed seed lets a failure be repeated with the same standard library; another library's
    // distributions may draw other operands.
    std::mt19937_64 random(1961);
    for (int i = 0; i < 20000; ++i) {
        const auto pick = [&](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        const Operation operation = pick(0, 1) == 0 ? Operation::add : Operation::subtract;
        // With −100 as the lowest exponent, the smaller operand stays at −125 or above. Both are
        // then normal binary32 values, and the host's result further down is a fair comparison.
        const Single larger{pick(0, 1) == 1, SIGNIFICAND_LEAD, pick(-100, 127)};
        const auto significand = std::uniform_int_distribution<std::uint32_t>(
            SIGNIFICAND_LEAD + 1, SIGNIFICAND_ALL_ONES)(random);
        // The sign that makes the operation a subtraction of magnitudes.
        const bool smaller_negative = (operation == Operation::add) != larger.negative();
        const Single smaller{smaller_negative, significand, larger.exponent() - 25};
        const bool larger_first = pick(0, 1) == 0;
        const Single a = larger_first ? larger : smaller;
        const Single b = larger_first ? smaller : larger;
        // Checks the construction itself, so that a slip in the drawing cannot turn the test into
        // one of ordinary rounding.
        ASSERT_TRUE(is_gap_exception(operation, a, b));

        const Single expected = larger_operand_result(operation, a, b);
        const Single result = apply(operation, a, b);
        ASSERT_EQ(result, expected)
            << name_of(operation) << " " << describe(a) << ", " << describe(b);
        // Rounding the exact value would have given the neighbour below the power of two.
        const Single rounded = from_float(binary32_result(operation, to_float(a), to_float(b)));
        // Shows that the pair really tells the two rules apart: for a larger operand of 1 the host
        // gives 1 − 2^−24, all ones with the exponent 0.
        ASSERT_EQ(rounded,
                  (Single{expected.negative(), SIGNIFICAND_ALL_ONES, expected.exponent() - 1}));
    }
}

// ---------------------------------------------------------------------------------------------
// Agreement with binary32 over random operands

struct Outcome {
    int error = 0;  // the run-time error raised; 0 when there is a value
    // Outcome{} serves below as the plain result zero, which relies on a default Single being
    // zero.
    Single value;
    // Compares the value even when there is an error, so each error outcome has to carry the same
    // SINGLE_ZERO for two equal errors to match.
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::string describe(const Outcome& outcome) {
    return outcome.error != 0 ? "error " + std::to_string(outcome.error) : describe(outcome.value);
}

Outcome outcome_of(Operation operation, Single a, Single b) {
    try {
        return Outcome{0, apply(operation, a, b)};
    } catch (const RuntimeError& error) {
        return Outcome{error.code(), SINGLE_ZERO};
    }
}

bool is_binary32_normal(Single value) {
    // The smallest normal binary32 value, 2^−126, is 0.1b × 2^−125. No upper test is needed, as a
    // Single stops at the exponent 127 and binary32 goes on to 128. Zero, with exponent 0, passes
    // too.
    return value.exponent() >= -125;
}

double to_double(Single value) {
    // The significand is held as a whole number, hence the 24: 0x800000 with exponent 1 is 2^23 ×
    // 2^−23 = 1. Its 24 bits fit a double exactly.
    const double magnitude =
        std::ldexp(static_cast<double>(value.significand()), value.exponent() - 24);
    return value.negative() ? -magnitude : magnitude;
}

// Whether the exact value of the operation lies below 2^−128. Products of two 24-bit
// significands and the scaled divisor are exact in binary64; so is every sum this small, which
// only comes from operands within a few binades of each other.
bool exact_value_below_single_min(Operation operation, Single a, Single b) {
    const double x = to_double(a);
    const double y = to_double(b);
    // Equal to SINGLE_MIN. The comparisons are strict because a result of exactly 2^−128 is still
    // a value.
    const double limit = std::ldexp(1.0, -128);
    switch (operation) {
        case Operation::add:
            return std::fabs(x + y) < limit;
        case Operation::subtract:
            return std::fabs(x - y) < limit;
        case Operation::multiply:
            return std::fabs(x * y) < limit;
        case Operation::divide:
            // Scaling the divisor by a power of two is exact, whereas a computed quotient would be
            // rounded first and could land on the limit.
            return std::fabs(x) < std::fabs(y) * limit;
    }
    return false;
}

float scaled_to_float(Single value, int shift) {
    // With shift equal to the value's own exponent, the magnitude falls in [0.5, 1).
    const float magnitude =
        std::ldexp(static_cast<float>(value.significand()), value.exponent() - shift - 24);
    return value.negative() ? -magnitude : magnitude;
}

// The exact result rounded to 24 bits at any exponent: binary32 arithmetic on the operands
// scaled near 1 rounds it the same way, and scaling back is exact in a Single's exponent.
Outcome rounded_at_shifted_exponent(Operation operation, Single a, Single b) {
    int shift_a = a.exponent();
    int shift_b = b.exponent();
    int result_shift = 0;
    switch (operation) {
        case Operation::add:
        case Operation::subtract:
            // One shift for both operands keeps their proportion. The larger falls in [0.5, 1); at
            // a gap of 200, say, the smaller becomes 0 as a float, which is harmless because it is
            // far below half a unit of the result.
            shift_a = shift_b = result_shift = std::max(a.exponent(), b.exponent());
            break;
        case Operation::multiply:
            // Both factors lie in [0.5, 1), so the scaled product lies in [0.25, 1) and can
            // neither overflow nor lose bits.
            result_shift = a.exponent() + b.exponent();
            break;
        case Operation::divide:
            // The scaled quotient lies between 0.5 and 2, again well inside the binary32 range.
            result_shift = a.exponent() - b.exponent();
            break;
    }
    const float scaled =
        binary32_result(operation, scaled_to_float(a, shift_a), scaled_to_float(b, shift_b));
    // Scaled products and quotients are at least 0.25, so 0 means that a sum cancelled exactly,
    // and there is no exponent to shift back.
    if (scaled == 0.0f) return Outcome{};
    const Single value = from_float(scaled);
    // For SINGLE_MIN × 0.5 the shift is −127 + 0 and the scaled product 0.25 has the exponent −1.
    // The sum, −128, is below SINGLE_MIN_EXPONENT, so the outcome is zero.
    const int exponent = value.exponent() + result_shift;
    // Tested after rounding, so a carry counts: all ones at the exponent 127 rounded up become
    // SIGNIFICAND_LEAD at 128, an overflow.
    if (exponent > SINGLE_MAX_EXPONENT) return Outcome{ERROR_OVERFLOW, SINGLE_ZERO};
    // The exponent alone is not enough: (1 − 2^−46)·2^−128 rounds to 2^−128, whose exponent is in
    // range, but its exact value is too small and must give zero.
    if (exponent < SINGLE_MIN_EXPONENT || exact_value_below_single_min(operation, a, b))
        return Outcome{};
    return Outcome{0, Single{value.negative(), value.significand(), exponent}};
}

// Which rule settled a case; every one must be reached.
enum Rule { same_as_binary32, gap_exception, overflow, below_single_min, below_binary32_normal };
// Indexed by Rule, so the names must keep the order of the enumerators. The length of this array
// also sets how many counters the random test keeps.
constexpr const char* RULE_NAMES[] = {"same as binary32", "exponent-gap exception", "overflow",
                                      "below 2^-128", "in [2^-128, 2^-126)"};

struct Expectation {
    Rule rule;
    Outcome outcome;
};

Expectation expected_outcome(Operation operation, Single a, Single b) {
    // Has to come first, since both ways of rounding below would give the neighbour under the
    // power of two. The result is an operand or its negation, so it cannot overflow.
    if (is_gap_exception(operation, a, b))
        return {gap_exception, Outcome{0, larger_operand_result(operation, a, b)}};
    if (is_binary32_normal(a) && is_binary32_normal(b)) {
        const float result = binary32_result(operation, to_float(a), to_float(b));
        // binary32 goes on almost to 2^128 and a Single stops short of 2^127, so a host result
        // from 2^127 up, infinity included, stands for an overflow.
        if (std::fabs(result) >= 0x1p127f) return {overflow, Outcome{ERROR_OVERFLOW, SINGLE_ZERO}};
        // Just below 2^−126 binary32 has fewer bits, so 2^−126 itself can differ.
        if (std::fabs(result) > 0x1p-126f)
            return {same_as_binary32, Outcome{0, from_float(result)}};
    }
    // Reached when an operand is below 2^−126 or the host's result is no larger than 2^−126, exact
    // cancellation included.
    const Outcome rounded = rounded_at_shifted_exponent(operation, a, b);
    // A tiny divisor can still overflow here: 1 / 2^−127 is 2^127.
    if (rounded.error != 0) return {overflow, rounded};
    // A sum that cancels exactly is counted under this rule as well.
    if (is_zero(rounded.value)) return {below_single_min, rounded};
    return {is_binary32_normal(rounded.value) ? same_as_binary32 : below_binary32_normal, rounded};
}

using Random = std::mt19937_64;

int uniform(Random& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// Powers of two, all-ones and their neighbours, where rounding carries and gaps behave
// differently, as often as arbitrary significands.
std::uint32_t draw_significand(Random& random) {
    const auto near = static_cast<std::uint32_t>(uniform(random, 0, 3));
    // 3, 4 and 5 go to the default, so arbitrary significands take half of the draws and each
    // special kind a sixth.
    switch (uniform(random, 0, 5)) {
        case 0:
            return SIGNIFICAND_LEAD;
        case 1:
            return SIGNIFICAND_LEAD + 1 + near;
        case 2:
            return SIGNIFICAND_ALL_ONES - near;
        default:
            return std::uniform_int_distribution<std::uint32_t>(SIGNIFICAND_LEAD,
                                                                SIGNIFICAND_ALL_ONES)(random);
    }
}

Single draw_single(Random& random, int exponent) {
    // Callers may ask for exponents far outside the range, such as 128 − (−127) + 1 = 256, and the
    // clamp brings them to the nearest end. The braces evaluate from left to right, so the sign is
    // always drawn before the significand.
    return Single{uniform(random, 0, 1) == 1, draw_significand(random),
                  std::clamp(exponent, SINGLE_MIN_EXPONENT, SINGLE_MAX_EXPONENT)};
}

struct Operands {
    Single a;
    Single b;
};

// Arbitrary pairs, close exponents, cancellation, gaps around the significand width, and results
// near the top and the bottom of the range.
Operands draw_operands(Random& random, Operation operation) {
    Single a = draw_single(random, uniform(random, -127, 127));
    switch (uniform(random, 0, 4)) {
        case 0:
            return {a, draw_single(random, uniform(random, -127, 127))};
        case 1:
            return {a, draw_single(random, a.exponent() + uniform(random, -2, 2))};
        case 2: {
            // Nearly equal magnitudes, within a binade or across a power of two.
            const bool b_negative = (operation == Operation::add) != a.negative();
            // At the lowest exponent there is no binade below for the second operand, so such an a
            // takes this branch whatever is drawn.
            if (uniform(random, 0, 1) == 0 || a.exponent() == SINGLE_MIN_EXPONENT) {
                // Signed, so that up to 4 can be taken away. The clamp then turns 0x7FFFFC back
                // into 0x800000 and 0x1000003 into 0xFFFFFF, keeping a full 24-bit significand.
                const auto moved =
                    static_cast<std::int64_t>(a.significand()) + uniform(random, -4, 4);
                return {a, Single{b_negative,
                                  static_cast<std::uint32_t>(std::clamp<std::int64_t>(
                                      moved, SIGNIFICAND_LEAD, SIGNIFICAND_ALL_ONES)),
                                  a.exponent()}};
            }
            // Has the lower significand but the larger magnitude, just above the power of two that
            // upper stays just below. At exponent 1 with both offsets 0, the pair is 1 and 1 −
            // 2^−24, which leaves 2^−24.
            const Single lower{a.negative(),
                               SIGNIFICAND_LEAD + static_cast<std::uint32_t>(uniform(random, 0, 3)),
                               a.exponent()};
            const Single upper{
                b_negative,
                SIGNIFICAND_ALL_ONES - static_cast<std::uint32_t>(uniform(random, 0, 3)),
                a.exponent() - 1};
            return {lower, upper};
        }
        case 3: {
            // Covers both sides of 25, the gap of the exception, and the sign decides which
            // operand is the larger. Near the ends of the range the clamp in draw_single can
            // narrow the gap.
            const int gap = uniform(random, 23, 27) * (uniform(random, 0, 1) == 0 ? 1 : -1);
            return {a, draw_single(random, a.exponent() + gap)};
        }
        default: {
            // Exponents wanted for the result: around the top one, 127, and from −125, the lowest
            // of a normal binary32 value, to just past −127, the lowest of a Single.
            constexpr int TARGETS[] = {126, 127, 128, -125, -126, -127, -128, -129};
            const int target = TARGETS[uniform(random, 0, 7)];
            switch (operation) {
                case Operation::multiply:
                    // A product's exponent is the sum of the operands' exponents or one less, so
                    // the extra 0 or 1 lets either case hit the target.
                    return {a, draw_single(random, target - a.exponent() + uniform(random, 0, 1))};
                case Operation::divide:
                    // A quotient's exponent is the difference or one more, so here the extra goes
                    // to the divisor, which lowers the difference.
                    return {a, draw_single(random, a.exponent() - target + uniform(random, 0, 1))};
                default:
                    // A sum gets its size from its operands, so a itself moves to the target and b
                    // stays within one binade: sums can then carry past 2^127 and differences fall
                    // below 2^−128.
                    a = Single{a.negative(), a.significand(),
                               std::clamp(target, SINGLE_MIN_EXPONENT, SINGLE_MAX_EXPONENT)};
                    return {a, draw_single(random, a.exponent() - uniform(random, 0, 1))};
            }
        }
    }
}

class SingleAgainstBinary32 : public ::testing::TestWithParam<Operation> {};

// Each pair is worked out twice, by expected_outcome from the host's arithmetic and by outcome_of
// from Single's. The rule behind each expectation is counted, so that agreement also means the
// awkward regions were visited.
TEST_P(SingleAgainstBinary32, AgreesWhereverTheNumberSetsCoincide) {
    constexpr int CASES = 200000;
    // One case in a thousand. Without this floor, a change to draw_operands could stop reaching a
    // rule and the test would still pass.
    constexpr int MIN_CASES_PER_RULE = 200;
    const Operation operation = GetParam();
    // A different seed for each operation, and the same one on every run.
    Random random(20240601 + static_cast<int>(operation));
    int reached[std::size(RULE_NAMES)] = {};
    int failures = 0;
    // Stops after ten mismatches to keep the report readable. The counts below can then fall short
    // as well, so read the mismatches first.
    for (int i = 0; i < CASES && failures < 10; ++i) {
        const Operands operands = draw_operands(random, operation);
        const Expectation expected = expected_outcome(operation, operands.a, operands.b);
        ++reached[expected.rule];
        const Outcome actual = outcome_of(operation, operands.a, operands.b);
        if (actual == expected.outcome) continue;
        ++failures;
        ADD_FAILURE() << name_of(operation) << " " << describe(operands.a) << ", "
                      << describe(operands.b) << " (" << RULE_NAMES[expected.rule] << "): got "
                      << describe(actual) << ", expected " << describe(expected.outcome);
    }
    const bool has_gap_rule = operation == Operation::add || operation == Operation::subtract;
    for (std::size_t rule = 0; rule < std::size(RULE_NAMES); ++rule) {
        // Products and quotients never meet is_gap_exception, so their counter for this rule stays
        // 0.
        if (rule == gap_exception && !has_gap_rule) continue;
        EXPECT_GE(reached[rule], MIN_CASES_PER_RULE) << RULE_NAMES[rule];
    }
}

// The last argument ends each test's name with the operation instead of an index. gtest needs
// these names to be unique and free of spaces and punctuation, so name_of must keep returning
// plain, distinct words.
INSTANTIATE_TEST_SUITE_P(EachOperation, SingleAgainstBinary32,
                         ::testing::Values(Operation::add, Operation::subtract, Operation::multiply,
                                           Operation::divide),
                         [](const ::testing::TestParamInfo<Operation>& each) {
                             return std::string(name_of(each.param));
                         });

}  // namespace
}  // namespace acbus
