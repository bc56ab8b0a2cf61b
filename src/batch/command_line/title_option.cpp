#include "batch/command_line/title_option.h"

#include <cstdint>

#include "batch/command_line/quoted_argument.h"

namespace acbus {
namespace {

// The length of the well-formed UTF-8 character at the start of `text`, or
// 0: no overlong form, no surrogate, nothing beyond U+10FFFF.
std::size_t character_length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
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
    // The C1 controls, which a page cannot show either.
    if (code <= 0x9f) return 0;
    return length;
}

}  // namespace

std::optional<std::string> title_error(std::string_view title, MessageCharset charset) {
    if (title.empty()) return std::string("--title needs a text");
    if (title.size() > MOST_TITLE_BYTES)
        return "--title value " + quoted(title, charset) + " is longer than " +
               std::to_string(MOST_TITLE_BYTES) + " bytes";
    for (std::size_t at = 0; at < title.size();) {
        const auto byte = static_cast<std::uint8_t>(title[at]);
        const std::size_t length = character_length(title.substr(at));
        if (byte < 0x20 || byte == 0x7f || length == 0)
            return "--title value " + quoted(title, charset) +
                   " holds a control character or a byte that is not UTF-8";
        at += length;
    }
    return std::nullopt;
}

}  // namespace acbus
