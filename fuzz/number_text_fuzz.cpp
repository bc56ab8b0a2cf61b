// The texts of any bit pattern read as a Single: its free format has at most
// 13 characters, is the one worked out from its digits and reads back as a
// value; its "###.#" field is the one
// worked out from its digits; and any small field (up to 12 positions) holds
// the value in exactly its own width, or marks it with "%" and grows.
//
// Input: 4 bytes of the value's bits, then optionally one byte of a field:
// bits 0-3 the integer positions, bit 4 the point, bits 5-7 the fraction
// positions.

#include <cstring>

#include "console/runtime_error.h"
#include "fuzz/fuzz_check.h"
#include "numbers/parse_number.h"
#include "print/decimal_digits.h"
#include "print/free_format.h"
#include "print/numeric_field.h"
#include "sweep/expected_text.h"

namespace {

using namespace acbus;

void check_free_format(Single v) {
    const std::string text = free_format(v);
    fuzz::require(text.size() <= 13, "a free-format text has at most 13 characters");
    const PackedDigits d = packed_decimal_digits(v);
    fuzz::require(sweep::expected_free_format(v.negative(), d.digits, d.exponent) == text,
                  "the free format is the one worked out from the digits");
    fuzz::require(sweep::read_written_decimal(text).has_value(),
                  "a free-format text is a sign and a decimal of at most 7 digits");
    try {
        const ParsedNumber read = parse_number(text);
        fuzz::require(read.end == text.size(), "a free-format text reads to its end");
        fuzz::require(fuzz::well_formed(read.value), "it reads as a well-formed Single");
    } catch (const RuntimeError& error) {
        // Only the decimals at 2^127 and above, from the largest values.
        fuzz::require(error.code() == ERROR_OVERFLOW && v.exponent() == SINGLE_MAX_EXPONENT,
                      "a free-format text overflows only next to 2^127");
    }
}

void check_value_field(Single v) {
    const PackedDigits d = packed_decimal_digits(v);
    const std::string text = format_field(v, read_format(VALUE_FORMAT).field);
    fuzz::require(sweep::expected_value_field(v.negative(), d.digits, d.exponent) == text,
                  "the value field is the one worked out from the digits");
}

void check_any_field(Single v, NumericField field) {
    const std::string text = format_field(v, field);
    const std::size_t width = static_cast<std::size_t>(
        field.integer_positions + (field.point ? 1 + field.fraction_positions : 0));
    fuzz::require(text.find_first_not_of(" -0123456789.E+%") == std::string::npos,
                  "a field holds only blanks, the sign, digits, the point and the exponent");
    if (text[0] != '%') {
        fuzz::require(text.size() == width, "a value that fits fills exactly its field");
        fuzz::require(text.find('E') == std::string::npos, "a value that fits is plain");
    } else {
        fuzz::require(text.size() > width, "an overflowing value is wider than its field");
    }
    const std::size_t point = text.find('.');
    fuzz::require((point != std::string::npos) == field.point,
                  "the point is where the field has one");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    std::uint32_t bits;
    std::memcpy(&bits, data, sizeof bits);
    const Single v = fuzz::single_from_bits(bits);
    check_free_format(v);
    check_value_field(v);
    if (size >= 5) {
        const NumericField field{data[4] & 0x0F, (data[4] & 0x10) != 0,
                                 (data[4] & 0x10) != 0 ? data[4] >> 5 : 0};
        if (field.integer_positions + field.fraction_positions > 0) check_any_field(v, field);
    }
    return 0;
}
