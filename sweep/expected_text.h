#pragma once
// The texts the sweep expects, worked out from the decimal digits of a value
// with whole-number arithmetic, and the decimal a free-format text stands for,
// read by a reader of its own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace acbus::sweep {

// A text of at most 23 characters kept in place: the sweep builds two for
// each of its four billion values, and an allocation each would cost more
// than the checks.
struct ShortText {
    char chars[23];
    std::uint8_t size = 0;

    void push(char c) { chars[size++] = c; }
    void push(std::string_view text) {
        for (const char c : text) push(c);
    }
    void repeat(char c, int count) {
        for (int i = 0; i < count; ++i) push(c);
    }
    std::string_view view() const { return {chars, size}; }
    friend bool operator==(const ShortText& a, std::string_view b) { return a.view() == b; }
};

// The field of "###.#" for a value whose digits are n × 10^x (n = 0 for zero):
// five characters while the value, rounded half up in magnitude to tenths,
// fits; else "%" and the value in full up to 4 positions wider; else "%" and
// the exponent form.
ShortText expected_value_field(bool negative, std::uint64_t n, int x);

// The free-format text of a value whose digits are n × 10^x (n = 0 for
// zero): rounded half up in magnitude to 7 significant digits, in plain form
// while every digit lies between the places of 10^6 and 10^−7, else in
// exponent form.
ShortText expected_free_format(bool negative, std::uint64_t n, int x);

// The number a free-format text writes: sign, at most 7 significant digits
// and their power of ten.
struct WrittenDecimal {
    bool negative;
    std::uint32_t digits;
    int exponent;
};

// The decimal of a text of the free format: a blank or "-", then digits with
// at most one point, then at most "E", a sign and two digits. Anything else,
// or more than 7 digits, gives nullopt.
std::optional<WrittenDecimal> read_written_decimal(std::string_view text);

}  // namespace acbus::sweep
