#pragma once
// Decimal conversion of a typed entry: the text of one number, decimal or
// based (&H, &O, &), to a Single.

#include <cstddef>
#include <optional>
#include <string_view>

#include "numbers/single.h"

namespace acbus {

// The longest entry the line editor takes, and so the longest text read as
// one number.
inline constexpr int MAX_ENTRY_LENGTH = 255;

struct ParsedNumber {
    Single value;
    // Just after the number: the position of the first character that did not
    // fit (the blanks before it are passed over), or the text's size.
    std::size_t end;
    // Whether the number has a digit of its own before any exponent; without
    // one, as in "", ".", "-", "E5" or "&H", it is 0.
    bool has_digits = false;
};

// Reads one number from the start of `text`. A number beyond the range of a
// Single, a decimal exponent above 38 or a based number over 16 bits raises
// "Overflow" (6); too small a number gives zero.
ParsedNumber parse_number(std::string_view text);

// A whole typed entry: one number followed by nothing but blanks gives its
// value; anything else is refused (nullopt, to be asked for again). Overflow
// is raised as by parse_number.
std::optional<Single> accept_entry(std::string_view text);

}  // namespace acbus
