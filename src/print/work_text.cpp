/*
 * Chooses the minus, times and at-least signs for a charset and replaces a number's leading '-'
 * with the chosen minus.
 */
#include "print/work_text.h"

namespace acbus {

WorkSigns work_signs(MessageCharset charset) {
    if (charset == MessageCharset::utf8) return {"\u2212", "\u00B7", "\u2265"};
    return {"-", "*", ">="};
}

std::string signed_number(std::string_view text, MessageCharset charset) {
    if (!text.starts_with('-')) return std::string(text);
    return std::string(work_signs(charset).minus) + std::string(text.substr(1));
}

}  // namespace acbus
