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

constexpr KeyPress ENTER{13, 0};
constexpr KeyPress BACKSPACE{8, 0};
constexpr KeyPress ESC_KEY{27, 0};
constexpr KeyPress CTRL_AT{0, 3};  // what the PC keyboard gives for Ctrl-2
constexpr KeyPress ALT_ENTER{0, 28};

// Longer than any known sequence; a longer one is still read to its end.
constexpr std::size_t MAX_SEQUENCE_BODY = 8;

struct Sequence {
    std::string_view body;  // the bytes after "ESC [" or "ESC O", final byte included
    std::uint8_t extended;
};

constexpr Sequence CSI_SEQUENCES[] = {
    {"A", 72},     {"B", 80},   {"C", 77},     {"D", 75},     {"H", 71},     {"F", 79},
    {"1~", 71},    {"7~", 71},  {"4~", 79},    {"8~", 79},    {"2~", 82},    {"3~", 83},
    {"5~", 73},    {"6~", 81},  {"1;5C", 116}, {"1;5D", 115}, {"1;5H", 119}, {"1;5F", 117},
    {"6;5~", 118}, {"11~", 59}, {"12~", 60},   {"13~", 61},   {"14~", 62},   {"15~", 63},
    {"17~", 64},   {"18~", 65}, {"19~", 66},   {"20~", 67},   {"21~", 68},   {"[A", 59},
    {"[B", 60},    {"[C", 61},  {"[D", 62},    {"[E", 63},
};

constexpr Sequence SS3_SEQUENCES[] = {
    {"A", 72}, {"B", 80}, {"C", 77}, {"D", 75}, {"H", 71},
    {"F", 79}, {"P", 59}, {"Q", 60}, {"R", 61}, {"S", 62},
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
    if (!byte) return ESC_KEY;
    switch (*byte) {
        case '[':
            return decode_sequence(decoder, true);
        case 'O':
            return decode_sequence(decoder, false);
        case CR:
            decoder.after_carriage_return = true;
            return ALT_ENTER;
        default:
            decoder.held = *byte;
            return ESC_KEY;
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
            return ENTER;
        case LF:
            return ENTER;
        case DEL:
        case CTRL_H:
            return BACKSPACE;
        case NUL:
            return CTRL_AT;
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
