/*
 * Checks a title for emptiness, then byte length, then content, one UTF-8 character at a time, and
 * returns the first reason to refuse it.
 */
#include "batch/command_line/title_option.h"

#include <cstdint>

#include "batch/command_line/quoted_argument.h"

namespace acbus {

std::optional<std::string> title_error(std::string_view title, MessageCharset charset) {
    if (title.empty()) return std::string("--title needs a text");
    if (title.size() > MOST_TITLE_BYTES)
        return "--title value " + quoted(title, charset) + " is longer than " +
               std::to_string(MOST_TITLE_BYTES) + " bytes";
    for (std::size_t at = 0; at < title.size();) {
        const auto byte = static_cast<std::uint8_t>(title[at]);
        // A length of 0 marks a malformed sequence or a C1 control character; returning on it also
        // keeps the loop from standing still.
        const std::size_t length = byte < 0x80 ? 1 : multibyte_character_length(title.substr(at));
        if (byte < 0x20 || byte == 0x7f || length == 0)
            return "--title value " + quoted(title, charset) +
                   " holds a control character or a byte that is not UTF-8";
        at += length;
    }
    return std::nullopt;
}

}  // namespace acbus
