#pragma once
// The signs of a worked sum, as the terminal can show them: "−", "·" and "≥"
// in UTF-8, "-", "*" and ">=" in ASCII.

#include <string>
#include <string_view>

#include "console/argument_sources.h"

namespace acbus {

struct WorkSigns {
    std::string_view minus;
    std::string_view times;
    std::string_view at_least;
};

WorkSigns work_signs(MessageCharset charset);

// A number's text with its minus sign as the charset writes it: "−42.5".
std::string signed_number(std::string_view text, MessageCharset charset);

}  // namespace acbus
