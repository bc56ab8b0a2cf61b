#pragma once
// A numeric field of a format text ("###.#"): the value rounded half up in
// magnitude to the field's last position and laid out right-aligned, or, when
// it does not fit, marked with "%" and written wider, in full or in exponent
// form.

#include <cstddef>
#include <string>
#include <string_view>

#include "numbers/single.h"

namespace acbus {

struct NumericField {
    int integer_positions;   // the "#" before the point
    bool point;              // whether a "." follows them
    int fraction_positions;  // the "#" after the point
    friend bool operator==(const NumericField&, const NumericField&) = default;
};

// A format text split at its one field: the literal text around it is written
// unchanged.
struct FormatText {
    std::string before;
    NumericField field;
    std::string after;
    friend bool operator==(const FormatText&, const FormatText&) = default;
};

// The field through which every timing value is shown and written.
inline constexpr std::string_view VALUE_FORMAT = "###.# nS   ";

// The most positions by which a value in full may exceed its field before the
// exponent form is used instead.
inline constexpr int FIELD_OVERFLOW_LIMIT = 4;

// The first field of the text: a run of "#", optionally "." and a further run
// of "#", or "." directly followed by "#". A text without a field is all
// literal text before an empty field.
FormatText read_format(std::string_view format);

// The text of the value in the field, with the "%" of an overflow.
std::string format_field(Single value, NumericField field);

// The most characters format_field writes for the field: the positions, the
// "%" marks, the overflow, the point and an exponent.
constexpr std::size_t field_text_room(NumericField field) {
    return static_cast<std::size_t>(field.integer_positions + field.fraction_positions) + 16;
}

// The same text written at `out`, which has room for field_text_room(field)
// characters; returns the end of it.
char* format_field(Single value, NumericField field, char* out);

}  // namespace acbus
