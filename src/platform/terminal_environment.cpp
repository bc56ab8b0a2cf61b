/*
 * Judges a terminal from environment strings and a descriptor that the caller passes in; only the
 * size query asks the system. A size it returns can go to the width choice, and an empty width is
 * the case the refusal message puts into words.
 */
#include "platform/terminal_environment.h"

#include <sys/ioctl.h>

#include <cctype>
#include <string_view>

namespace acbus {
namespace {

bool is_set(const char* value) {
    return value != nullptr && *value != '\0';
}

// "UTF-8", "utf8", "UTF8" and so on, after the "." of a name like "en_GB.UTF-8".
bool names_utf8(std::string_view locale) {
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return false;
    std::string letters;
    for (char c : locale.substr(dot + 1)) {
        // A modifier ends the character set's name: "de_DE.UTF-8@euro" leaves "utf8".
        if (c == '@') break;
        // The cast matters because tolower is undefined for a negative char.
        if (c != '-') letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return letters == "utf8";
}

// "1 line", "2 lines".
std::string counted(int count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace

bool names_a_terminal(const char* term) {
    // The null test comes first, as a string_view cannot be built from a null pointer.
    return is_set(term) && std::string_view(term) != "dumb";
}

bool locale_uses_utf8(const char* lc_all, const char* lc_ctype, const char* lang) {
    for (const char* value : {lc_all, lc_ctype, lang}) {
        // The first set value decides even when it says no: LC_ALL "C" beats LANG "en_GB.UTF-8".
        if (is_set(value)) return names_utf8(value);
    }
    return false;
}

std::optional<TerminalSize> terminal_size_of(int fd) {
    winsize size{};
    // A call that succeeds with zero rows or columns counts as no size.
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
        return std::nullopt;
    return TerminalSize{size.ws_row, size.ws_col};
}

std::optional<int> screen_width_for(TerminalSize size) {
    if (size.lines < MIN_TERMINAL_LINES || size.columns < MIN_TERMINAL_COLUMNS) return std::nullopt;
    return size.columns >= 80 ? 80 : 40;
}

std::string too_small_message(TerminalSize size) {
    return "acbus: the terminal has " + counted(size.columns, "column") + " and " +
           counted(size.lines, "line") + "; it needs at least " +
           counted(MIN_TERMINAL_COLUMNS, "column") + " and " + counted(MIN_TERMINAL_LINES, "line");
}

}  // namespace acbus
