#include "print/free_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "numbers/single.h"
#include "support/exact_value.h"

namespace acbus {
namespace {
using testing::from_float;

Single quotient(int a, int b) {
    return divide(single_from_integer(a), single_from_integer(b));
}

// As print_item writes a number: the free-format text and one blank.
TEST(FreeFormat, WrittenNumbers) {
    const struct {
        const char* name;
        Single value;
        const char* written;
    } rows[] = {
        {"16", single_from_integer(16), " 16 "},
        {"12.5", from_float(12.5f), " 12.5 "},
        {"0.5", from_float(0.5f), " .5 "},
        {"-0.5", from_float(-0.5f), "-.5 "},
        {"1000", single_from_integer(1000), " 1000 "},
        {"nearest to 83.33333", from_float(83.33333f), " 83.33333 "},
        {"1000/12", quotient(1000, 12), " 83.33334 "},
        {"-10", single_from_integer(-10), "-10 "},
        {"0", SINGLE_ZERO, " 0 "},
        {"1/3", quotient(1, 3), " .3333333 "},
        {"2/3", quotient(2, 3), " .6666667 "},
        {"3.14159265", from_float(3.14159265f), " 3.141593 "},
        {"0.1234567", from_float(0.1234567f), " .1234567 "},
        {"0.01234567", from_float(0.01234567f), " 1.234567E-02 "},
        {"1E-07", from_float(1E-07f), " .0000001 "},
        {"1.5E-07", from_float(1.5E-07f), " 1.5E-07 "},
        {"1E-08", from_float(1E-08f), " 1E-08 "},
        {"1234567", single_from_integer(1234567), " 1234567 "},
        {"9999999", single_from_integer(9999999), " 9999999 "},
        {"12345678", single_from_integer(12345678), " 1.234568E+07 "},
        {"1E+07", single_from_integer(10000000), " 1E+07 "},
        {"1E+08", single_from_integer(100000000), " 1E+08 "},
        {"2^24", single_from_integer(1 << 24), " 1.677722E+07 "},
        {"-1.5E+20", from_float(-1.5E+20f), "-1.5E+20 "},
        {"largest", SINGLE_MAX, " 1.701412E+38 "},
        {"smallest", SINGLE_MIN, " 2.938736E-39 "},
        {"minus largest", negate(SINGLE_MAX), "-1.701412E+38 "},
    };
    for (const auto& row : rows) EXPECT_EQ(free_format(row.value) + " ", row.written) << row.name;
}

// The seven digits are rounded from the digit generation's own digits, which
// already carry a binary rounding, not from the exact value.
TEST(FreeFormat, RoundsTheGeneratedDigits) {
    const struct {
        const char* exact;
        Single value;
        const char* text;
    } rows[] = {
        {"86295.5546875", from_float(86295.5546875f), " 86295.56"},
        {"441.702545166015625", from_float(441.702545166015625f), " 441.7026"},
        {"80.2087249755859375", from_float(80.2087249755859375f), " 80.20873"},
        // 8388778 × 2^−34: the product's sticky bit and its dropped low partial
        // product give the digits 48829115.
        {"0.000488291145302355289459228515625", Single{false, 8388778, -10}, " 4.882912E-04"},
    };
    for (const auto& row : rows) {
        ASSERT_EQ(testing::exact_decimal(row.value), row.exact);
        EXPECT_EQ(free_format(row.value), row.text) << row.exact;
    }
}

// A sign position, then a plain number or a one-digit mantissa with a
// two-digit exponent, never more than 13 characters, over every exponent and
// a spread of significands, rounding carries into new digits included.
TEST(FreeFormat, AtMostThirteenCharactersOverEveryExponent) {
    std::uint32_t spread = 4711;
    for (int exponent = SINGLE_MIN_EXPONENT; exponent <= SINGLE_MAX_EXPONENT; ++exponent) {
        for (int i = 0; i < 512; ++i) {
            spread = spread * 1664525u + 1013904223u;
            const std::uint32_t significand =
                i < 8 ? (SIGNIFICAND_LEAD << 1) - 1 - static_cast<std::uint32_t>(i)
                      : SIGNIFICAND_LEAD | (spread >> 9);
            const Single value{(spread & 1) != 0, significand, exponent};
            const std::string text = free_format(value);
            ASSERT_LE(text.size(), 13u) << text;
            ASSERT_EQ(text[0], value.negative() ? '-' : ' ') << text;
            const std::size_t e = text.find('E');
            if (e != std::string::npos) {
                ASSERT_EQ(text.size(), e + 4) << text;
                ASSERT_TRUE(text[2] == '.' || e == 2) << text;
            }
        }
    }
}

// The buffer form writes its words whole; nothing may land past its room.
TEST(FreeFormat, TheBufferFormStaysWithinItsRoom) {
    std::uint32_t spread = 815;
    for (int exponent = SINGLE_MIN_EXPONENT; exponent <= SINGLE_MAX_EXPONENT; ++exponent) {
        for (int i = 0; i < 64; ++i) {
            spread = spread * 1664525u + 1013904223u;
            const Single value{(spread & 1) != 0, SIGNIFICAND_LEAD | (spread >> 9), exponent};
            char text[FREE_FORMAT_MAX_LENGTH + 8];
            std::fill(std::begin(text), std::end(text), '#');
            char* end = free_format(value, text);
            ASSERT_EQ(std::string(text, end), free_format(value));
            ASSERT_EQ(std::string(text + FREE_FORMAT_MAX_LENGTH, 8), "########")
                << free_format(value);
        }
    }
}

}  // namespace
}  // namespace acbus
