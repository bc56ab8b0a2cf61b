#include "batch/format_text.h"

#include "print/number_text.h"

namespace acbus {
namespace {

constexpr std::size_t PIECE_SIZE = 1 << 16;

}  // namespace

// The pieces are gathered in one buffer of a fixed size, so that the output
// takes the same memory however long it is.
TextPieces& TextPieces::operator<<(std::string_view more) {
    if (text.size() + more.size() > PIECE_SIZE) flush();
    if (more.size() > PIECE_SIZE) {
        output(more);
        return *this;
    }
    if (text.capacity() < PIECE_SIZE) text.reserve(PIECE_SIZE);
    text += more;
    return *this;
}

void TextPieces::flush() {
    if (!text.empty()) output(text);
    text.clear();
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
