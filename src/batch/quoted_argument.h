#pragma once
// An argument as the program's messages name it: in double quotes, with every
// byte that could act on the terminal written out visibly.

#include <string>
#include <string_view>

namespace acbus {

// Printable ASCII and whole UTF-8 characters stand as they are; ESC is "\e",
// any other control byte, a C1 control character and a byte of invalid UTF-8
// "\x" and two hexadecimal digits; a double quote and a backslash get a
// backslash before them.
std::string quoted(std::string_view text);

}  // namespace acbus
