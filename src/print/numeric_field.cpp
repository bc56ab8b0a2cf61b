#include "print/numeric_field.h"

#include <algorithm>

#include "print/decimal_digits.h"

namespace acbus {
namespace {

int digit_count(const DecimalDigits& d) {
    return static_cast<int>(d.digits.size());
}

std::size_t count_marks(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && text[end] == '#') ++end;
    return end - from;
}

bool starts_field(std::string_view text, std::size_t at) {
    if (text[at] == '#') return true;
    return text[at] == '.' && at + 1 < text.size() && text[at + 1] == '#';
}

// Appends sign, integer part, point and fraction of d to the text, as laid out
// with `before_point` digits before the point and the fit of `need` positions.
void compose(std::string& text, const DecimalDigits& d, int before_point, int need,
             NumericField field) {
    const int excess = need - field.integer_positions;
    int blanks = 0;
    bool zero_before_point = false;
    if (excess > 0) {
        text += '%';
    } else {
        blanks = -excess;
        zero_before_point = blanks > 0 && before_point <= 0;
        if (zero_before_point) --blanks;
    }
    text.append(blanks, ' ');
    if (d.sign == '-') text += '-';
    const std::string& digits = d.digits;
    std::size_t next = 0;
    if (before_point > 0) {
        for (int i = 0; i < before_point; ++i) text += next < digits.size() ? digits[next++] : '0';
    } else if (zero_before_point) {
        text += '0';
    }
    if (!field.point) return;
    text += '.';
    std::string fraction(static_cast<std::size_t>(std::max(-before_point, 0)), '0');
    fraction += digits.substr(next);
    fraction.resize(static_cast<std::size_t>(field.fraction_positions), '0');
    text += fraction;
}

// The value that no longer fits even in full: one position is left for the
// sign, the others before the point carry digits, and the power of ten follows.
void compose_exponent_form(std::string& text, DecimalDigits d, NumericField field) {
    const int fraction = field.point ? field.fraction_positions : 0;
    int before_point = std::max(field.integer_positions - 1, 0);
    if (before_point + fraction == 0) before_point = 1;
    d = rounded_digits(d, before_point + fraction);
    const int power = digit_count(d) + d.exponent - before_point;
    const int need = before_point + (d.sign == '-' ? 1 : 0);
    compose(text, d, before_point, need, field);
    text += exponent_suffix(power);
}

}  // namespace

FormatText read_format(std::string_view format) {
    std::size_t start = 0;
    while (start < format.size() && !starts_field(format, start)) ++start;
    FormatText result{std::string(format.substr(0, start)), {0, false, 0}, ""};
    std::size_t at = start;
    if (at < format.size()) {
        const std::size_t integer = count_marks(format, at);
        at += integer;
        result.field.integer_positions = static_cast<int>(integer);
        if (at < format.size() && format[at] == '.') {
            result.field.point = true;
            const std::size_t fraction = count_marks(format, at + 1);
            at += 1 + fraction;
            result.field.fraction_positions = static_cast<int>(fraction);
        }
    }
    result.after = std::string(format.substr(at));
    return result;
}

std::string format_field(Single value, NumericField field) {
    DecimalDigits d = decimal_digits(value);
    const int fraction = field.point ? field.fraction_positions : 0;
    // A value below a tenth of the last position keeps its digits and comes
    // out as zero, with its minus sign.
    const int keep = digit_count(d) + d.exponent + fraction;
    if (keep >= 0) d = rounded_digits(d, keep);
    const int before_point = d.digits == "0" ? 0 : digit_count(d) + d.exponent;
    const int need = (d.sign == '-' ? 1 : 0) + std::max(before_point, 0);
    std::string text;
    if (need - field.integer_positions > FIELD_OVERFLOW_LIMIT) {
        text += '%';
        compose_exponent_form(text, d, field);
    } else {
        compose(text, d, before_point, need, field);
    }
    return text;
}

}  // namespace acbus
