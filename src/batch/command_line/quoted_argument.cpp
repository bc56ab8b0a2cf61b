#include "batch/command_line/quoted_argument.h"

#include <array>
#include <cstdint>

namespace acbus {
namespace {

constexpr char ESCAPE = '\x1b';
constexpr std::uint32_t FIRST_C1 = 0x80;
constexpr std::uint32_t LAST_C1 = 0x9f;

struct Character {
    std::size_t length = 0;  // 0: no well-formed character that is no control
    std::uint32_t code = 0;
};

// The well-formed UTF-8 character at the start of `text` that is no control
// character. Overlong forms, surrogates and code points beyond U+10FFFF are
// not well formed.
Character character_at(std::string_view text) {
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
        return {};
    }
    if (text.size() < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0u) != 0x80u) return {};
        code = code << 6 | (byte(i) & 0x3fu);
    }
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return {};
    if (code >= FIRST_C1 && code <= LAST_C1) return {};
    return {length, code};
}

struct CodeRange {
    std::uint32_t first;
    std::uint32_t last;
};

// The characters a terminal draws as nothing, as a blank that passes for a
// space, or not at all while they change what comes after them: spaces
// other than U+0020, format characters (joiners, direction marks and
// overrides, the byte-order mark), fillers, combining marks, variation
// selectors, tags, private use and noncharacters.
constexpr std::array INVISIBLE = {
    CodeRange{0x00a0, 0x00a0},    CodeRange{0x00ad, 0x00ad},   CodeRange{0x0300, 0x036f},
    CodeRange{0x0483, 0x0489},    CodeRange{0x0600, 0x0605},   CodeRange{0x061c, 0x061c},
    CodeRange{0x06dd, 0x06dd},    CodeRange{0x070f, 0x070f},   CodeRange{0x0890, 0x0891},
    CodeRange{0x08e2, 0x08e2},    CodeRange{0x115f, 0x1160},   CodeRange{0x1680, 0x1680},
    CodeRange{0x17b4, 0x17b5},    CodeRange{0x180b, 0x180f},   CodeRange{0x1ab0, 0x1aff},
    CodeRange{0x1dc0, 0x1dff},    CodeRange{0x2000, 0x200f},   CodeRange{0x2028, 0x202f},
    CodeRange{0x205f, 0x206f},    CodeRange{0x20d0, 0x20ff},   CodeRange{0x2800, 0x2800},
    CodeRange{0x3000, 0x3000},    CodeRange{0x3164, 0x3164},   CodeRange{0xe000, 0xf8ff},
    CodeRange{0xfdd0, 0xfdef},    CodeRange{0xfe00, 0xfe0f},   CodeRange{0xfe20, 0xfe2f},
    CodeRange{0xfeff, 0xfeff},    CodeRange{0xffa0, 0xffa0},   CodeRange{0xfff0, 0xfffb},
    CodeRange{0x110bd, 0x110bd},  CodeRange{0x110cd, 0x110cd}, CodeRange{0x13430, 0x1343f},
    CodeRange{0x1bca0, 0x1bca3},  CodeRange{0x1d173, 0x1d17a}, CodeRange{0xe0000, 0xe0fff},
    CodeRange{0xf0000, 0x10ffff},
};

bool invisible(std::uint32_t code) {
    // U+FFFE and U+FFFF of every plane are noncharacters.
    if ((code & 0xfffeu) == 0xfffeu) return true;
    for (const CodeRange& range : INVISIBLE)
        if (code >= range.first && code <= range.last) return true;
    return false;
}

constexpr std::string_view HEX_DIGITS = "0123456789abcdef";

void append_hex_byte(std::string& out, std::uint8_t byte) {
    out += "\\x";
    out += HEX_DIGITS[byte >> 4];
    out += HEX_DIGITS[byte & 0x0fu];
}

// "\u{FEFF}": at least four digits, upper case, as code charts name them.
void append_code_point(std::string& out, std::uint32_t code) {
    constexpr std::string_view UPPER_DIGITS = "0123456789ABCDEF";
    std::string digits;
    for (; code != 0 || digits.size() < 4; code >>= 4)
        digits.insert(digits.begin(), UPPER_DIGITS[code & 0x0fu]);
    out += "\\u{" + digits + "}";
}

}  // namespace

std::size_t multibyte_character_length(std::string_view text) {
    return text.empty() ? 0 : character_at(text).length;
}

std::string quoted(std::string_view text, MessageCharset charset) {
    std::string out = "\"";
    for (std::size_t shown = 0; !text.empty(); ++shown) {
        if (shown == MOST_QUOTED_CHARACTERS) {
            out += charset == MessageCharset::utf8 ? "\u2026" : "...";
            break;
        }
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
        } else if (const Character character = character_at(text); character.length > 0) {
            taken = character.length;
            if (charset == MessageCharset::utf8 && !invisible(character.code))
                out += text.substr(0, character.length);
            else
                append_code_point(out, character.code);
        } else {
            append_hex_byte(out, byte);
        }
        text.remove_prefix(taken);
    }
    return out + "\"";
}

}  // namespace acbus
