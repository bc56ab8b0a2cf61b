#include "print/numeric_field.h"

#include <algorithm>
#include <cstdint>

#include "print/decimal_digits.h"

namespace acbus {
namespace {

std::size_t count_marks(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && text[end] == '#') ++end;
    return end - from;
}

bool starts_field(std::string_view text, std::size_t at) {
    if (text[at] == '#') return true;
    return text[at] == '.' && at + 1 < text.size() && text[at + 1] == '#';
}

// Writes sign, integer part, point and fraction of d at `out`, as laid out
// with `before_point` digits before the point and the fit of `need` positions.
char* compose(char* out, const PackedDigits& d, int before_point, int need, NumericField field) {
    const int excess = need - field.integer_positions;
    int blanks = 0;
    bool zero_before_point = false;
    if (excess > 0) {
        *out++ = '%';
    } else {
        blanks = -excess;
        zero_before_point = blanks > 0 && before_point <= 0;
        if (zero_before_point) --blanks;
    }
    out = std::fill_n(out, blanks, ' ');
    if (d.sign == '-') *out++ = '-';
    char digits[10];
    write_digits(d.digits, d.count, digits);
    int next = 0;
    if (before_point > 0) {
        for (int i = 0; i < before_point; ++i) *out++ = next < d.count ? digits[next++] : '0';
    } else if (zero_before_point) {
        *out++ = '0';
    }
    if (!field.point) return out;
    *out++ = '.';
    const int places = field.fraction_positions;
    const int leading_zeros = std::min(std::max(-before_point, 0), places);
    out = std::fill_n(out, leading_zeros, '0');
    int written = leading_zeros;
    for (; written < places && next < d.count; ++written) *out++ = digits[next++];
    return std::fill_n(out, places - written, '0');
}

// The value that no longer fits even in full: one position is left for the
// sign, the others before the point carry digits, and the power of ten follows.
char* compose_exponent_form(char* out, PackedDigits d, NumericField field) {
    const int fraction = field.point ? field.fraction_positions : 0;
    int before_point = std::max(field.integer_positions - 1, 0);
    if (before_point + fraction == 0) before_point = 1;
    d = rounded_digits(d, before_point + fraction);
    const int power = d.count + d.exponent - before_point;
    const int need = before_point + (d.sign == '-' ? 1 : 0);
    out = compose(out, d, before_point, need, field);
    return write_exponent_suffix(power, out);
}

// The usual value: 1 or more, with digits below the field's last position,
// in a field with a point. The digits are cut and rounded as rounded_digits
// does, to a whole number of units of the last position, and written as
// compose lays them out, straight from that number. Nothing when the value
// is not of that kind or does not fit even in full.
char* compose_usual(const PackedDigits& d, NumericField field, char* out) {
    const int places = field.fraction_positions;
    const int above_point = d.count + d.exponent;
    const int keep = above_point + places;
    if (!field.point || d.digits == 0 || above_point < 1 || keep >= d.count) return nullptr;
    // As in rounded_digits: only the first digit cut off decides.
    const std::uint32_t with_first_cut = divided_by_power_of_ten(d.digits, d.count - keep - 1);
    std::uint32_t units = with_first_cut / 10 + (with_first_cut % 10 >= 5 ? 1 : 0);
    // A carry into a new leading digit gives one more place before the point.
    constexpr std::uint32_t POWERS[] = {1,      10,      100,      1000,     10000,
                                        100000, 1000000, 10000000, 100000000};
    const int before_point = above_point + (units == POWERS[keep] ? 1 : 0);
    const int need = (d.sign == '-' ? 1 : 0) + before_point;
    const int excess = need - field.integer_positions;
    if (excess > FIELD_OVERFLOW_LIMIT) return nullptr;
    if (excess > 0)
        *out++ = '%';
    else
        out = std::fill_n(out, -excess, ' ');
    if (d.sign == '-') *out++ = '-';
    char* const end = out + before_point + 1 + places;
    char* at = end;
    for (int i = 0; i < places; ++i, units /= 10) *--at = static_cast<char>('0' + units % 10);
    *--at = '.';
    for (; at > out; units /= 10) *--at = static_cast<char>('0' + units % 10);
    return end;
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

char* format_field(Single value, NumericField field, char* out) {
    PackedDigits d = packed_decimal_digits(value);
    if (char* const end = compose_usual(d, field, out)) return end;
    const int fraction = field.point ? field.fraction_positions : 0;
    // A value below a tenth of the last position keeps its digits and comes
    // out as zero, with its minus sign.
    const int keep = d.count + d.exponent + fraction;
    if (keep >= 0) d = rounded_digits(d, keep);
    const int before_point = d.digits == 0 ? 0 : d.count + d.exponent;
    const int need = (d.sign == '-' ? 1 : 0) + std::max(before_point, 0);
    if (need - field.integer_positions > FIELD_OVERFLOW_LIMIT) {
        *out++ = '%';
        return compose_exponent_form(out, d, field);
    }
    return compose(out, d, before_point, need, field);
}

std::string format_field(Single value, NumericField field) {
    constexpr std::size_t ROOM = 64;
    if (field_text_room(field) <= ROOM) {
        char text[ROOM];
        return std::string(text, format_field(value, field, text));
    }
    std::string text(field_text_room(field), ' ');
    text.resize(static_cast<std::size_t>(format_field(value, field, text.data()) - text.data()));
    return text;
}

}  // namespace acbus
