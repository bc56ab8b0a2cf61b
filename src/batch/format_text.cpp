#include "batch/format_text.h"

#include <algorithm>
#include <cassert>

#include "print/number_text.h"

namespace acbus {
namespace {

constexpr std::size_t PIECE_SIZE = 1 << 16;

}  // namespace

// The pieces are gathered in one buffer of a fixed size, so that the output
// takes the same memory however long it is. Each piece handed on is at least
// PIECE_SIZE long, but the last and one before a text of more than a line,
// so that an output that holds as much takes it without a copy.
TextPieces& TextPieces::operator<<(std::string_view more) {
    if (more.size() <= MOST_LINE_ROOM) {
        keep(std::ranges::copy(more, room(more.size())).out);
        return *this;
    }
    flush();
    if (more.size() >= PIECE_SIZE) {
        output(more);
        return *this;
    }
    keep(std::ranges::copy(more, room(0)).out);
    return *this;
}

// The buffer is left as it comes: only what is written into it is touched.
char* TextPieces::room([[maybe_unused]] std::size_t most) {
    assert(most <= MOST_LINE_ROOM);
    if (used >= PIECE_SIZE) flush();
    if (!text) text.reset(new char[PIECE_SIZE + MOST_LINE_ROOM]);
    return text.get() + used;
}

void TextPieces::keep(const char* end) {
    used = static_cast<std::size_t>(end - text.get());
}

void TextPieces::flush() {
    if (used > 0) output(std::string_view(text.get(), used));
    used = 0;
}

Parameter parameter_of(const TimingRow& row) {
    const std::string_view label = trimmed(row.label);
    const std::size_t blank = label.rfind(' ');
    if (blank != std::string_view::npos) {
        const std::string_view bound = label.substr(blank + 1);
        if (bound == "min" || bound == "max")
            return {std::string(trimmed(label.substr(0, blank))), std::string(bound)};
    }
    return {std::string(label), ""};
}

}  // namespace acbus
