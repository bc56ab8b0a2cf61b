/*
 * Turns an argument into a double-quoted text that keeps control bytes off the terminal. The loop
 * in quoted looks at the front of what is left, picks a form by its first byte, writes it and
 * drops the bytes it took. Bytes outside ASCII go through a UTF-8 decoder, whose 0 sends a single
 * byte to the hexadecimal form.
 */
#include "batch/quoted_argument.h"

#include <cstdint>

namespace acbus {
namespace {

constexpr char ESCAPE = '\x1b';
constexpr std::uint32_t FIRST_C1 = 0x80;
constexpr std::uint32_t LAST_C1 = 0x9f;

// The length of the well-formed UTF-8 character at the start of `text` that
// is no control character, or 0. Overlong forms, surrogates and code points
// beyond U+10FFFF are not well formed.
std::size_t printable_character_length(std::string_view text) {
    // The cast keeps bytes from 0x80 up from turning negative where char is signed. The text must
    // hold at least one byte.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint32_t code = 0;
    std::uint32_t least = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, code = lead & 0x1fu, least = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, code = lead & 0x0fu, least = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, code = lead & 0x07u, least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0u) != 0x80u) return 0;
        code = code << 6 | (byte(i) & 0x3fu);
    }
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    // The bytes c2 9b decode to 2 << 6 | 0x1b = 0x9b, a C1 control, so 0 is returned. The caller
    // then writes "\xc2", meets 9b alone, which is no lead byte, and writes "\x9b".
    if (code >= FIRST_C1 && code <= LAST_C1) return 0;
    return length;
}

void append_hex(std::string& out, std::uint8_t byte) {
    constexpr std::string_view DIGITS = "0123456789abcdef";
    out += "\\x";
    out += DIGITS[byte >> 4];
    out += DIGITS[byte & 0x0fu];
}

}  // namespace

std::string quoted(std::string_view text) {
    std::string out = "\"";
    while (!text.empty()) {
        const char c = text.front();
        const auto byte = static_cast<std::uint8_t>(c);
        std::size_t taken = 1;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7f) {
            out += c;
        } else if (c == ESCAPE) {
            out += "\\e";
        } else if (const std::size_t length = printable_character_length(text); length > 0) {
            out += text.substr(0, length);
            taken = length;
        } else {
            append_hex(out, byte);
        }
        // At least one byte goes each time, so the loop ends on malformed input too, and decoding
        // starts afresh at the next byte.
        text.remove_prefix(taken);
    }
    return out + "\"";
}

}  // namespace acbus
