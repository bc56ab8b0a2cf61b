#include "platform/key_decoder.h"

#include <string>
#include <string_view>
#include <utility>

#include "platform/code_page_437.h"

namespace acbus {
namespace {

// The host's bytes that are not simply the PC character of the same code.
constexpr std::uint8_t NUL = 0x00;

// Longer than any known sequence; a longer one is still read to its end.
constexpr std::size_t MAX_SEQUENCE_BODY = 8;

struct Sequence {
    std::string_view body;  // the bytes after "ESC [" or "ESC O", final byte included
    std::uint8_t extended;
};

// F1 to F10 are EXT_F1 + 0 to 9.
constexpr std::uint8_t f_key(int n) {
    return static_cast<std::uint8_t>(EXT_F1 + n - 1);
}

// The plain forms; a modifier is read off by modified_key.
constexpr Sequence CSI_SEQUENCES[] = {
    {"A", EXT_UP},     {"B", EXT_DOWN},   {"C", EXT_RIGHT},   {"D", EXT_LEFT},   {"H", EXT_HOME},
    {"F", EXT_END},    {"a", EXT_UP},     {"b", EXT_DOWN},    {"c", EXT_RIGHT},  {"d", EXT_LEFT},
    {"1~", EXT_HOME},  {"7~", EXT_HOME},  {"4~", EXT_END},    {"8~", EXT_END},   {"2~", EXT_INS},
    {"3~", EXT_DEL},   {"5~", EXT_PGUP},  {"6~", EXT_PGDN},   {"11~", f_key(1)}, {"12~", f_key(2)},
    {"13~", f_key(3)}, {"14~", f_key(4)}, {"15~", f_key(5)},  {"17~", f_key(6)}, {"18~", f_key(7)},
    {"19~", f_key(8)}, {"20~", f_key(9)}, {"21~", f_key(10)}, {"[A", f_key(1)},  {"[B", f_key(2)},
    {"[C", f_key(3)},  {"[D", f_key(4)},  {"[E", f_key(5)},
};

constexpr Sequence SS3_SEQUENCES[] = {
    {"A", EXT_UP},   {"B", EXT_DOWN}, {"C", EXT_RIGHT},      {"D", EXT_LEFT},
    {"H", EXT_HOME}, {"F", EXT_END},  {"P", f_key(1)},       {"Q", f_key(2)},
    {"R", f_key(3)}, {"S", f_key(4)}, {"c", EXT_CTRL_RIGHT}, {"d", EXT_CTRL_LEFT},
};

// The PC keys that have a Ctrl form of their own.
constexpr std::pair<std::uint8_t, std::uint8_t> CTRL_KEYS[] = {
    {EXT_LEFT, EXT_CTRL_LEFT}, {EXT_RIGHT, EXT_CTRL_RIGHT}, {EXT_END, EXT_CTRL_END},
    {EXT_PGDN, EXT_CTRL_PGDN}, {EXT_HOME, EXT_CTRL_HOME},
};

enum class Modifier { none, shift, ctrl, other };

// xterm's parameter is 1 plus 1 for Shift, 2 for Alt, 4 for Ctrl (and 8 for Meta).
Modifier xterm_modifier(std::string_view parameter) {
    if (parameter == "1") return Modifier::none;
    if (parameter == "2") return Modifier::shift;
    if (parameter == "5") return Modifier::ctrl;
    return Modifier::other;
}

// rxvt's suffixes in place of the "~".
Modifier rxvt_modifier(char suffix) {
    switch (suffix) {
        case '$':
            return Modifier::shift;
        case '^':
            return Modifier::ctrl;
        default:
            return Modifier::other;
    }
}

template <std::size_t N>
KeyPress look_up(const Sequence (&table)[N], std::string_view body) {
    for (const Sequence& sequence : table) {
        if (sequence.body == body) return extended_key(sequence.extended);
    }
    return UNASSIGNED_KEY;
}

KeyPress with_modifier(KeyPress key, Modifier modifier) {
    switch (modifier) {
        case Modifier::none:
        case Modifier::shift:
            return key;
        case Modifier::ctrl:
            for (const auto& [plain, with_ctrl] : CTRL_KEYS)
                if (plain == key.extended) return extended_key(with_ctrl);
            return UNASSIGNED_KEY;
        case Modifier::other:
            break;
    }
    return UNASSIGNED_KEY;
}

bool all_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A CSI body that is a known key with a modifier: "1;mX", "n;m~" or rxvt's
// "n$", "n^", "n@". Anything else is unassigned.
KeyPress modified_key(std::string_view body) {
    const char final_byte = body.back();
    body.remove_suffix(1);
    const std::size_t separator = body.find(';');
    const std::string_view number = body.substr(0, separator);
    if (!all_digits(number)) return UNASSIGNED_KEY;
    if (separator == std::string_view::npos) {
        if (final_byte == '~') return UNASSIGNED_KEY;  // the plain form is not known
        return with_modifier(look_up(CSI_SEQUENCES, std::string(number) + '~'),
                             rxvt_modifier(final_byte));
    }
    const std::string_view parameter = body.substr(separator + 1);
    if (!all_digits(parameter)) return UNASSIGNED_KEY;
    const Modifier modifier = xterm_modifier(parameter);
    if (final_byte == '~') {
        return with_modifier(look_up(CSI_SEQUENCES, std::string(number) + '~'), modifier);
    }
    if (number != "1") return UNASSIGNED_KEY;
    const std::string plain(1, final_byte);
    KeyPress key = look_up(CSI_SEQUENCES, plain);
    // F1 to F4 keep their SS3 letters when a modifier moves them into CSI.
    if (key == UNASSIGNED_KEY && final_byte >= 'P' && final_byte <= 'S')
        key = look_up(SS3_SEQUENCES, plain);
    return with_modifier(key, modifier);
}

ByteRead read_byte(KeyDecoder& decoder, int timeout_ms) {
    if (decoder.held) {
        ByteRead read{ByteRead::Kind::byte, *decoder.held};
        decoder.held.reset();
        return read;
    }
    if (decoder.ended) return ByteRead{};
    ByteRead read = decoder.source(timeout_ms);
    if (read.kind == ByteRead::Kind::end) decoder.ended = true;
    return read;
}

// The next byte of a sequence already begun, or nothing when it does not come.
std::optional<std::uint8_t> read_sequence_byte(KeyDecoder& decoder) {
    ByteRead read = read_byte(decoder, decoder.sequence_timeout_ms);
    if (read.kind != ByteRead::Kind::byte) return std::nullopt;
    return read.byte;
}

bool is_final_byte(std::uint8_t byte) {
    return byte >= 0x40 && byte <= 0x7E;
}
bool is_parameter_or_intermediate(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x3F;
}

// The rest of a sequence after "ESC [" or "ESC O": parameter and intermediate
// bytes up to the final byte, all consumed whatever they are. A byte that
// cannot be part of it breaks it off and is kept for the next key.
KeyPress decode_sequence(KeyDecoder& decoder, bool is_csi) {
    std::string body;
    bool too_long = false;
    for (;;) {
        std::optional<std::uint8_t> byte = read_sequence_byte(decoder);
        if (!byte) return UNASSIGNED_KEY;
        if (!is_final_byte(*byte) && !is_parameter_or_intermediate(*byte)) {
            decoder.held = *byte;
            return UNASSIGNED_KEY;
        }
        // rxvt's Shift suffix ends "ESC [ n $" though "$" is no final byte.
        const bool ends_sequence =
            is_final_byte(*byte) || (is_csi && *byte == '$' && !too_long && all_digits(body));
        if (body.size() < MAX_SEQUENCE_BODY) {
            body.push_back(static_cast<char>(*byte));
        } else {
            too_long = true;
        }
        if (ends_sequence) {
            // The Linux console sends its F1 to F5 as ESC [ [ A..E: the second
            // "[" is not the end of those.
            if (is_csi && body == "[") continue;
            break;
        }
    }
    if (too_long) return UNASSIGNED_KEY;
    if (!is_csi) return look_up(SS3_SEQUENCES, body);
    const KeyPress key = look_up(CSI_SEQUENCES, body);
    return key == UNASSIGNED_KEY ? modified_key(body) : key;
}

KeyPress decode_escape(KeyDecoder& decoder) {
    std::optional<std::uint8_t> byte = read_sequence_byte(decoder);
    if (!byte) return KEY_ESC;
    switch (*byte) {
        case '[':
            return decode_sequence(decoder, true);
        case 'O':
            return decode_sequence(decoder, false);
        case CHAR_RETURN:
            decoder.after_carriage_return = decoder.line_feed_is_enter;
            return KEY_ALT_ENTER;
        default:
            decoder.held = *byte;
            return KEY_ESC;
    }
}

// A character sent as UTF-8 from its lead byte on: the PC character of its
// glyph when the upper half has one.
KeyPress decode_utf8(KeyDecoder& decoder, std::uint8_t lead) {
    int continuation_bytes = 0;
    char32_t least = 0;  // below it the encoding is overlong
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation_bytes = 1;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuation_bytes = 2;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation_bytes = 3;
        least = 0x10000;
    } else {
        return UNASSIGNED_KEY;
    }
    // The lead byte keeps 6 − continuation_bytes bits of the code point.
    char32_t code_point = lead & (0x3Fu >> continuation_bytes);
    for (int i = 0; i < continuation_bytes; ++i) {
        std::optional<std::uint8_t> byte = read_sequence_byte(decoder);
        if (!byte) return UNASSIGNED_KEY;
        if ((*byte & 0xC0) != 0x80) {
            decoder.held = *byte;
            return UNASSIGNED_KEY;
        }
        code_point = (code_point << 6) | (*byte & 0x3Fu);
    }
    bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    if (code_point < least || surrogate || code_point > 0x10FFFF) return UNASSIGNED_KEY;
    std::optional<std::uint8_t> code = upper_half_code(code_point);
    return code ? character_key(*code) : UNASSIGNED_KEY;
}

KeyPress decode_key(KeyDecoder& decoder, std::uint8_t first) {
    switch (first) {
        case CHAR_RETURN:
            decoder.after_carriage_return = decoder.line_feed_is_enter;
            return KEY_ENTER;
        case CHAR_LINE_FEED:
            return decoder.line_feed_is_enter ? KEY_ENTER : character_key(CHAR_LINE_FEED);
        case CHAR_DELETE:
        case CHAR_BACKSPACE:
            return KEY_BACKSPACE;
        case NUL:
            return KEY_CTRL_AT;
        case CHAR_ESCAPE:
            return decode_escape(decoder);
        default:
            break;
    }
    if (first < 0x80) return character_key(first);
    return decode_utf8(decoder, first);
}

}  // namespace

KeyEvent next_key(KeyDecoder& decoder, int wait_ms) {
    for (;;) {
        ByteRead read = read_byte(decoder, wait_ms);
        if (read.kind == ByteRead::Kind::timeout) return KeyEvent{};
        if (read.kind == ByteRead::Kind::end) return KeyEvent{KeyEvent::Kind::break_request, {}};
        bool line_feed_of_enter = decoder.after_carriage_return && read.byte == CHAR_LINE_FEED;
        decoder.after_carriage_return = false;
        if (line_feed_of_enter) continue;
        return KeyEvent{KeyEvent::Kind::key, decode_key(decoder, read.byte)};
    }
}

}  // namespace acbus
