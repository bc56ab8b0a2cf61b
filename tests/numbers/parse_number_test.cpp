#include "numbers/parse_number.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "console/runtime_error.h"
#include "support/exact_value.h"

namespace acbus {
namespace {
using testing::exact_decimal;
using testing::from_float;

struct AcceptedCase {
    std::string_view entry;
    std::string_view value;  // every digit of the Single returned
};

const AcceptedCase ACCEPTED[] = {
    {"16", "16"},
    {"12.5", "12.5"},
    {"0.1", "0.100000001490116119384765625"},
    {"1E2", "100"},
    {"1e2", "100"},
    {"1.E+2", "100"},
    {"100", "100"},
    {"1 0 0", "100"},
    {"", "0"},
    {" ", "0"},
    {".", "0"},
    {"+", "0"},
    {"-", "0"},
    {"E5", "0"},
    {"&", "0"},
    {"&H", "0"},
    {"-3", "-3"},
    {"- 3", "-3"},
    {" 8 ", "8"},
    {"1e38", "99999996802856924650656260769173209088"},
    {"1e-38",
     "0.0000000000000000000000000000000000000100000000511056360869831496158624561578132595597039"
     "54096270003334623256881219521829962104675360023975372314453125"},
    {"1e-39", "0"},
    {"1E-45", "0"},
    {"1E-56", "0"},
    {"3E-39",
     "0.0000000000000000000000000000000000000029999999452667676098540913385722576828481713038980"
     "89135055212412533562869876302414695601328276097774505615234375"},
    {"0E-50", "0"},
    {"12%", "12"},
    {"12#", "12"},
    {"12!", "12"},
    {"12.7#", "12.69999980926513671875"},
    {"1.5D3", "1500"},
    {"1d3", "1000"},
    {"&H10", "16"},
    {"&h10", "16"},
    {"&HFFFF", "-1"},
    {"&H8000", "-32768"},
    {"&O17", "15"},
    {"&17", "15"},
    {"123456789", "123456792"},
    {"0.33333333", "0.3333333432674407958984375"},
    {"99999999", "100000000"},
    {"16777215", "16777215"},
    {"16777216", "16777216"},
    {"1677721.6", "1677721.625"},
    {"16777217.0000000001", "16777216"},
    {"41.11E-9", "0.000000041110002513278232072480022907257080078125"},
    {"786417E12", "786416964393238528"},
    // Blanks are tab and line feed too, before any character of the number.
    {"\t1\n2 . 5", "12.5"},
    {"1 E - 2", "0.00999999977648258209228515625"},
    {"-0", "0"},
    {"-1e-39", "0"},
    // Based numbers: leading zero bits never overflow; "E" is a hex digit but
    // starts an exponent after octal digits.
    {"&H0000F", "15"},
    {"&O177777", "-1"},
    {"&H1E2", "482"},
    {"&O17E2", "1500"},
    // The digits and the exponent meet in one decimal exponent: 1E−7 × 1E45.
    {".0000001E45", "99999996802856924650656260769173209088"},
    {"1E-99999999999999999999", "0"},
    // Factors beyond the range, on the single and the wide path.
    {"9999999E-45",
     "0.0000000000000000000000000000000000000099999986498071717621660786921328728678971282794420"
     "12219754231577554972991428439144101503188721835613250732421875"},
    {"123456789E-40",
     "0.0000000000000000000000000000000123456793780209844996607441534794671767318423032850120083"
     "6532891713659410015679895877838134765625"},
    {"-123456789", "-123456792"},
    // Digits past the 20th only move the point: 1E19 then ten dropped zeros.
    {"100000000000000000000000000000", "100000001504746621987668885504"},
    // 2061584370799476752 lies 16 above a 24-bit midpoint, a tie at 56 bits:
    // ties to even keep the midpoint, whose tie goes to the even 24-bit
    // neighbour below; a non-zero dropped digit lifts it to the one above.
    {"2061584370799476752", "2061584302080000000"},
    {"2061584370799476752.0", "2061584302080000000"},
    {"2061584370799476752.1", "2061584439518953472"},
};

TEST(ParseNumber, AcceptedEntriesGiveExactValues) {
    for (const AcceptedCase& row : ACCEPTED) {
        SCOPED_TRACE(std::string(row.entry));
        const std::optional<Single> value = accept_entry(row.entry);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(exact_decimal(*value), row.value);
        if (row.value == "0") {
            EXPECT_EQ(*value, SINGLE_ZERO);
        }
    }
}

TEST(ParseNumber, EntriesThatAreNotExactlyOneNumberAreRefused) {
    const std::string_view refused[] = {
        "16MHZ", "16 MHZ", "1,2", "1,",    "5-",   "+-5",   "1.2.3", "12!E2",
        "-&H10", "&18",    "1EX", "1E+-2", "1E2%", "1\xB2", "\xE4",
    };
    for (const std::string_view entry : refused) {
        SCOPED_TRACE(std::string(entry));
        EXPECT_EQ(accept_entry(entry), std::nullopt);
    }
}

TEST(ParseNumber, EntriesBeyondTheRangeOverflow) {
    const std::string_view overflowing[] = {
        "1e40",     "2e38",
        "0E39",     "&H10000",
        "&O200000", "170141183460469231731687303715884105728",
        "1E99999",  "1E99999999999999999999",
        ".1E40",
    };
    for (const std::string_view entry : overflowing) {
        SCOPED_TRACE(std::string(entry));
        try {
            accept_entry(entry);
            ADD_FAILURE() << "no overflow";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.code(), ERROR_OVERFLOW);
        }
    }
}

TEST(ParseNumber, EndIsTheFirstCharacterThatDidNotFit) {
    const struct {
        std::string_view text;
        std::size_t end;
    } rows[] = {
        {"16MHZ", 2}, {"16 MHZ", 3}, {"1.2.3", 3}, {"12!E2", 3}, {"&18", 2},
        {"-&H10", 1}, {" 8 ", 3},    {"1,2", 1},   {"", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.text));
        EXPECT_EQ(parse_number(row.text).end, row.end);
    }
}

// A number without a digit of its own before any exponent is 0 by the entry
// rule; the parse says so.
TEST(ParseNumber, TellsWhetherTheNumberHasDigits) {
    const struct {
        std::string_view text;
        bool has_digits;
    } rows[] = {
        {"", false},    {" ", false},    {".", false},    {"-", false},  {"+", false},
        {"E5", false},  {"d", false},    {"-.E2", false}, {"&", false},  {"&H", false},
        {"&o", false},  {"%", false},    {"&E5", false},  {"0", true},   {".5", true},
        {"5.", true},   {"- 3", true},   {"&H0", true},   {"&HF", true}, {"&7", true},
        {"0E3x", true}, {"1E-99", true}, {"16MHZ", true}, {"&O1", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.text));
        EXPECT_EQ(parse_number(row.text).has_digits, row.has_digits);
    }
}

// Fewer than 8 significant digits and a decimal exponent of at most 10 in
// magnitude: one rounding, to the Single nearest to the typed value.
TEST(ParseNumber, ShortEntriesConvertToTheNearestSingle) {
    std::mt19937 random(270741);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int i = 0; i < 4000; ++i) {
        const int digit_count = pick(1, 7);
        const int point = pick(0, digit_count);
        const int decimal_exponent = pick(-10, 10);
        std::string entry = pick(0, 1) == 1 ? "-" : "";
        for (int d = 0; d < digit_count; ++d) {
            if (d == point) entry += '.';
            entry += static_cast<char>('0' + pick(0, 9));
        }
        entry += "E" + std::to_string(decimal_exponent + (digit_count - point));
        SCOPED_TRACE(entry);
        const std::optional<Single> value = accept_entry(entry);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, from_float(std::strtof(entry.c_str(), nullptr)));
    }
}

}  // namespace
}  // namespace acbus
