/*
 * Checks how a number is laid out in a field of # positions. A format string is first split into
 * the literal text before the field, the field's shape and the text after it; the shape then
 * steers the formatting of a Single, and a caller joins the three parts again. The tables cover
 * rounding, signs and values too wide for their field, which come out behind a percent sign. The
 * last test compares the form that writes into a caller's buffer with the one that returns a
 * string, and watches the memory behind its text.
 */
#include "print/numeric_field.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "numbers/single.h"
#include "support/exact_value.h"

namespace acbus {
namespace {
using testing::from_float;

// A period belongs to the field only where it touches a #: in "n. #### left" it stays literal
// text, while "##. x" gives a field with a point and no fraction positions.
TEST(ReadFormat, SplitsLiteralTextAroundTheField) {
    const struct {
        const char* format;
        FormatText expected;
    } rows[] = {
        {"###.# nS   ", {"", {3, true, 1}, " nS   "}},
        {"T = ##.## s", {"T = ", {2, true, 2}, " s"}},
        {"at .## end", {"at ", {0, true, 2}, " end"}},
        {"n. #### left", {"n. ", {4, false, 0}, " left"}},
        {"##. x", {"", {2, true, 0}, " x"}},
        {"#", {"", {1, false, 0}, ""}},
    };
    for (const auto& row : rows) EXPECT_EQ(read_format(row.format), row.expected) << row.format;
}

// Through VALUE_FORMAT, literal text included; values written as decimals are
// the Single nearest to them.
TEST(FormatField, ValueFormat) {
    // A minus sign uses up one of the three integer positions, so -99.9 still fits but -100.0 gets
    // the percent sign. The width is judged after rounding: 999.95 becomes 1000.0 and overflows.
    // Up to seven integer positions, sign included, an overflowing value stays plain, as -999999.0
    // does; with eight, as for -9999999, it turns to exponent form. 0.95 gives 0.9 because its
    // nearest Single lies just below the tie.
    const struct {
        const char* name;
        Single value;
        const char* written;
    } rows[] = {
        {"62.5", from_float(62.5f), " 62.5 nS   "},
        {"125", from_float(125.0f), "125.0 nS   "},
        {"-7.5", from_float(-7.5f), " -7.5 nS   "},
        {"2.5", from_float(2.5f), "  2.5 nS   "},
        {"132.5", from_float(132.5f), "132.5 nS   "},
        {"nearest to 83.33333", from_float(83.33333f), " 83.3 nS   "},
        {"1000/12", divide(single_from_integer(1000), single_from_integer(12)), " 83.3 nS   "},
        {"-10", from_float(-10.0f), "-10.0 nS   "},
        {"-25", from_float(-25.0f), "-25.0 nS   "},
        {"0.25", from_float(0.25f), "  0.3 nS   "},
        {"31.25", from_float(31.25f), " 31.3 nS   "},
        {"12.25", from_float(12.25f), " 12.3 nS   "},
        {"-12.25", from_float(-12.25f), "-12.3 nS   "},
        {"0.75", from_float(0.75f), "  0.8 nS   "},
        {"-0.25", from_float(-0.25f), " -0.3 nS   "},
        {"0.05", from_float(0.05f), "  0.1 nS   "},
        {"-0.05", from_float(-0.05f), " -0.1 nS   "},
        {"0.95", from_float(0.95f), "  0.9 nS   "},
        {"9.95", from_float(9.95f), "  9.9 nS   "},
        {"99.95", from_float(99.95f), " 99.9 nS   "},
        {"-99.95", from_float(-99.95f), "-99.9 nS   "},
        {"99.96", from_float(99.96f), "100.0 nS   "},
        {"-9.96", from_float(-9.96f), "-10.0 nS   "},
        {"999.94", from_float(999.94f), "999.9 nS   "},
        {"999.95", from_float(999.95f), "%1000.0 nS   "},
        {"1000", from_float(1000.0f), "%1000.0 nS   "},
        {"2000", from_float(2000.0f), "%2000.0 nS   "},
        {"-99.96", from_float(-99.96f), "%-100.0 nS   "},
        {"-100", from_float(-100.0f), "%-100.0 nS   "},
        {"-999.95", from_float(-999.95f), "%-1000.0 nS   "},
        {"0", SINGLE_ZERO, "  0.0 nS   "},
        {"-0.04", from_float(-0.04f), " -0.0 nS   "},
        {"1E-10", from_float(1E-10f), "  0.0 nS   "},
        {"-1E-10", from_float(-1E-10f), " -0.0 nS   "},
        {"1234567", from_float(1234567.0f), "%1234567.0 nS   "},
        {"9999999", from_float(9999999.0f), "%9999999.0 nS   "},
        {"-999999", from_float(-999999.0f), "%-999999.0 nS   "},
        {"-9999999", from_float(-9999999.0f), "%-10.0E+06 nS   "},
        {"12345678", from_float(12345678.0f), "% 12.3E+06 nS   "},
        {"1E+10", from_float(1E+10f), "% 10.0E+09 nS   "},
        {"largest", SINGLE_MAX, "% 17.0E+37 nS   "},
        {"minus largest", negate(SINGLE_MAX), "%-17.0E+37 nS   "},
        {"smallest", SINGLE_MIN, "  0.0 nS   "},
    };
    const FormatText format = read_format(VALUE_FORMAT);
    for (const auto& row : rows)
        EXPECT_EQ(format.before + format_field(row.value, format.field) + format.after, row.written)
            << row.name;
}

// Fields of other shapes: no point, no integer positions, more fraction
// positions than digits, several leading blanks.
TEST(FormatField, OtherFieldShapes) {
    // With no integer position the zero before the point is dropped, giving .50. In exponent form
    // one integer position is kept for the sign, so two positions leave one digit for -123456:
    // -1.23E+05.
    const struct {
        NumericField field;
        Single value;
        const char* written;
    } rows[] = {
        {{2, false, 0}, from_float(0.5f), " 1"},
        {{2, false, 0}, from_float(0.25f), " 0"},
        {{3, false, 0}, from_float(-0.04f), " -0"},
        {{0, true, 2}, from_float(0.5f), ".50"},
        {{1, true, 2}, from_float(0.125f), "0.13"},
        {{5, true, 3}, from_float(3.14159265f), "    3.142"},
        {{2, true, 3}, from_float(0.0625f), " 0.063"},
        {{5, false, 0}, from_float(12345678.0f), "%12345678"},
        {{4, false, 0}, from_float(123456789.0f), "% 123E+06"},
        {{2, true, 2}, from_float(-123456.0f), "%-1.23E+05"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(format_field(row.value, row.field), row.written)
            << testing::exact_decimal(row.value);
}

TEST(FormatField, TheBufferFormStaysWithinItsRoom) {
    const NumericField fields[] = {{3, true, 1},  {0, true, 2}, {2, false, 0},
                                   {0, false, 0}, {1, true, 0}, {7, true, 9}};
    // A fixed start makes every run test the same values; the unsigned product wraps, and the
    // sequence runs on from one field to the next.
    std::uint32_t spread = 4242;
    for (const NumericField field : fields) {
        for (int exponent = SINGLE_MIN_EXPONENT; exponent <= SINGLE_MAX_EXPONENT; ++exponent) {
            spread = spread * 1664525u + 1013904223u;
            const Single value{(spread & 1) != 0, SIGNIFICAND_LEAD | (spread >> 9), exponent};
            // The eight extra characters catch writes just past the promised room; # marks them
            // because formatted output never contains one.
            std::string text(field_text_room(field) + 8, '#');
            char* end = format_field(value, field, text.data());
            // This has to hold before the checks below, since substr throws if its start lies
            // beyond the string.
            ASSERT_LE(end - text.data(), static_cast<std::ptrdiff_t>(field_text_room(field)));
            ASSERT_EQ(std::string(text.data(), end), format_field(value, field));
            // Stricter than staying within the room: everything from the returned end onwards must
            // be untouched, unused room included.
            ASSERT_EQ(text.substr(static_cast<std::size_t>(end - text.data())),
                      std::string(text.size() - static_cast<std::size_t>(end - text.data()), '#'));
        }
    }
}

}  // namespace
}  // namespace acbus
