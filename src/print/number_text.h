#pragma once
// The texts of numbers beside the screen's own, one function for each rule:
// the shortest text that reads back to the same value, for scripts and
// pictures; every digit of the value, for a reader who checks the rounding;
// the screen's value field and one decimal as the screen shows a timing; one
// decimal of an exact value, as a check shows its times; and the trims.

#include <cstddef>
#include <string>
#include <string_view>

#include "numbers/single.h"

namespace acbus {

// The fewest characters whose nearest Single is the value, in exponent form
// where that is shorter: "62.5", "83.333336", "-7.5", "1e-04", "1e+09".
std::string shortest_text(Single value);
// The fewest characters whose nearest binary64 is the value, the same way,
// and never "-0": "59.96721649169922", "120", "1.92e+09".
std::string shortest_text(double value);

// The same texts written at `out`, which has room for SHORTEST_TEXT_ROOM
// characters; each returns the end of its text.
inline constexpr std::size_t SHORTEST_TEXT_ROOM = 32;
char* write_shortest_text(Single value, char* out);
char* write_shortest_text(double value, char* out);

// A picture's coordinates: the shortest digits that read back to the same
// binary64, in plain form where the value is a whole multiple of 2^−24 whose
// plain text has at most 15 characters, else as shortest_text: "350",
// "12.75", "1920000000", never "-0".
std::string plain_shortest_text(double value);
// The same text written at `out`, which has room for SHORTEST_TEXT_ROOM
// characters; returns the end of it.
char* write_plain_shortest_text(double value, char* out);

// Every digit of the value: "83.33333587646484375", "-7.5", "0".
std::string full_decimal(Single value);
std::string full_decimal(double value);

// The value as the screen shows it in its "###.#" field, "%" forms included:
// " 62.5", "%1250.0".
std::string field_text(Single value);
// The same text without the blanks before it, written at `out`, which has
// room for FIELD_TEXT_ROOM characters; returns the end of it.
inline constexpr std::size_t FIELD_TEXT_ROOM = 32;
char* write_trimmed_field_text(Single value, char* out);
// The positions of that field.
std::size_t field_width();
// The text the screen's format puts after the field (" nS   ").
std::string_view field_unit();
// Whether a field text is one of the "%" forms of a value too wide.
bool overflowed(std::string_view field);

// The value with one decimal as the screen's field shows it, rounded half up
// in magnitude on the Single's own decimal digits, without blanks, in a field
// wide enough for any value below 10^7: "132.5", "-7.5", "1250.0", "2048.5"
// for 2048.449951171875; a wider one is marked with "%" as the screen marks
// it.
std::string one_decimal_as_shown(Single value);

// A value's magnitude counted in tenths: the whole tenths in decimal digits
// ("1322" for 132.24), and how what lies below them compares with half a
// tenth.
enum class BelowTenths { nothing, under_half, half, over_half };
struct DecimalTenths {
    bool negative = false;
    std::string whole_tenths;
    BelowTenths below = BelowTenths::nothing;
};
// The exact value of a binary64 in tenths.
DecimalTenths in_tenths(double value);

// The value with one decimal, rounded half away from zero from its exact
// value: "120.0", "-7.5", "0.3" for 0.25, "-0.0" for −0.04.
std::string one_decimal_half_away(const DecimalTenths& value);
// A failing margin with one decimal, rounded away from zero from its exact
// value, so that a failure never shows as "0.0" or as a positive number:
// "-0.1" for −0.03, "-2.6" for −2.5000000000000004.
std::string one_decimal_margin(const DecimalTenths& value);

// A value in free format without the blanks around it: "16", "-16", ".5",
// "1E+07".
std::string free_format_trimmed(Single value);

// The text without the blanks and tabs before and after it: a label
// ("TAVYV max " is "TAVYV max"), a free format, an item typed by a user.
std::string_view trimmed(std::string_view text);

}  // namespace acbus
