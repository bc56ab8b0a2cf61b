#include "platform/key_decoder.h"

#include <string>
#include <string_view>

#include "platform/code_page_437.h"

namespace acbus {
namespace {

constexpr std::uint8_t NUL = 0x00;
constexpr std::uint8_t CTRL_H = 0x08;
constexpr std::uint8_t LF = 0x0A;
constexpr std::uint8_t CR = 0x0D;
constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint8_t DEL = 0x7F;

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

constexpr Sequence CSI_SEQUENCES[] = {
    {"A", EXT_UP},           {"B", EXT_DOWN},         {"C", EXT_RIGHT},
    {"D", EXT_LEFT},         {"H", EXT_HOME},         {"F", EXT_END},
    {"1~", EXT_HOME},        {"7~", EXT_HOME},        {"4~", EXT_END},
    {"8~", EXT_END},         {"2~", EXT_INS},         {"3~", EXT_DEL},
    {"5~", EXT_PGUP},        {"6~", EXT_PGDN},        {"1;5C", EXT_CTRL_RIGHT},
    {"1;5D", EXT_CTRL_LEFT}, {"1;5H", EXT_CTRL_HOME}, {"1;5F", EXT_CTRL_END},
    {"6;5~", EXT_CTRL_PGDN}, {"11~", f_key(1)},       {"12~", f_key(2)},
    {"13~", f_key(3)},       {"14~", f_key(4)},       {"15~", f_key(5)},
    {"17~", f_key(6)},       {"18~", f_key(7)},       {"19~", f_key(8)},
    {"20~", f_key(9)},       {"21~", f_key(10)},      {"[A", f_key(1)},
    {"[B", f_key(2)},        {"[C", f_key(3)},        {"[D", f_key(4)},
    {"[E", f_key(5)},
};

constexpr Sequence SS3_SEQUENCES[] = {
    {"A", EXT_UP},  {"B", EXT_DOWN}, {"C", EXT_RIGHT}, {"D", EXT_LEFT}, {"H", EXT_HOME},
    {"F", EXT_END}, {"P", f_key(1)}, {"Q", f_key(2)},  {"R", f_key(3)}, {"S", f_key(4)},
};

template <std::size_t N>
KeyPress look_up(const Sequence (&table)[N], std::string_view body) {
    for (const Sequence& sequence : table) {
        if (sequence.body == body) return KeyPress{0, sequence.extended};
    }
    return UNASSIGNED_KEY;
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
        if (body.size() < MAX_SEQUENCE_BODY) {
            body.push_back(static_cast<char>(*byte));
        } else {
            too_long = true;
        }
        if (is_final_byte(*byte)) {
            // The Linux console sends its F1 to F5 as ESC [ [ A..E: the second
            // "[" is not the end of those.
            if (is_csi && body == "[") continue;
            break;
        }
    }
    if (too_long) return UNASSIGNED_KEY;
    return is_csi ? look_up(CSI_SEQUENCES, body) : look_up(SS3_SEQUENCES, body);
}

KeyPress decode_escape(KeyDecoder& decoder) {
    std::optional<std::uint8_t> byte = read_sequence_byte(decoder);
    if (!byte) return KEY_ESC;
    switch (*byte) {
        case '[':
            return decode_sequence(decoder, true);
        case 'O':
            return decode_sequence(decoder, false);
        case CR:
            decoder.after_carriage_return = true;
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
    return code ? KeyPress{*code, 0} : UNASSIGNED_KEY;
}

KeyPress decode_key(KeyDecoder& decoder, std::uint8_t first) {
    switch (first) {
        case CR:
            decoder.after_carriage_return = true;
            return KEY_ENTER;
        case LF:
            return KEY_ENTER;
        case DEL:
        case CTRL_H:
            return KEY_BACKSPACE;
        case NUL:
            return KEY_CTRL_AT;
        case ESC:
            return decode_escape(decoder);
        default:
            break;
    }
    if (first < 0x80) return KeyPress{first, 0};
    return decode_utf8(decoder, first);
}

}  // namespace

KeyEvent next_key(KeyDecoder& decoder, int wait_ms) {
    for (;;) {
        ByteRead read = read_byte(decoder, wait_ms);
        if (read.kind == ByteRead::Kind::timeout) return KeyEvent{};
        if (read.kind == ByteRead::Kind::end) return KeyEvent{KeyEvent::Kind::break_request, {}};
        bool line_feed_of_enter = decoder.after_carriage_return && read.byte == LF;
        decoder.after_carriage_return = false;
        if (line_feed_of_enter) continue;
        return KeyEvent{KeyEvent::Kind::key, decode_key(decoder, read.byte)};
    }
}

}  // namespace acbus
