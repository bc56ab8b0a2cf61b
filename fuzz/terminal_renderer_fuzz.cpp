// The terminal renderer given two screens: what it sends, from its start and
// for each screen in turn, applied by a small model of a terminal, leaves the
// model showing each screen (as far as the terminal's size reaches) with the
// cursor where the screen has it. Only the sequences of the renderer's table
// may be sent, and no glyph may land where the terminal could wrap it.
//
// Input: four bytes of the terminal's size, the screen width, the glyph set
// and the two cursor looks; then edits of three bytes each: a line, a column
// (its top bit picks the screen: the first, or the second, which starts as a
// copy of the first) and a character; a line byte of 0xFF sets that screen's
// cursor instead, and a character's top bits also vary its attribute.

#include <array>
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/terminal_output.h"

namespace {

using namespace acbus;

// A glyph's bytes (at most 4) in one word, to keep a cell cheap.
std::uint32_t packed(std::string_view bytes) {
    std::uint32_t word = 0;
    for (const char c : bytes) word = word << 8 | static_cast<std::uint8_t>(c);
    return word;
}

constexpr std::uint32_t BLANK = ' ';
constexpr std::uint32_t UNKNOWN = 0xFFFFFFFF;  // whatever the terminal showed before

// A terminal as the renderer may drive it: glyphs at the cursor, CSI
// sequences for the cursor, its look and the erase, and the bell.
struct TerminalModel {
    TerminalSize size;
    std::uint32_t cells[SCREEN_LINES + 8][128];  // the glyph each cell shows, packed
    int line = 1;
    int column = 1;
    bool pending_wrap = false;  // the last column was written: the next glyph may wrap
    bool cursor_shown = true;
    int cursor_shape = 0;  // as sent: 0 the default, 1 block, 3 underline

    void fill(std::uint32_t glyph) {
        for (auto& row : cells)
            for (std::uint32_t& cell : row) cell = glyph;
    }

    void csi(std::string_view body) {
        const char final = body.back();
        const std::string_view parameters = body.substr(0, body.size() - 1);
        if (body == "0m") return;
        if (body == "?25l" || body == "?25h") {
            cursor_shown = final == 'h';
        } else if (body == "2J") {
            fill(BLANK);
        } else if (final == 'q' && parameters.size() == 2 && parameters[1] == ' ') {
            cursor_shape = parameters[0] - '0';
            fuzz::require(cursor_shape == 0 || cursor_shape == 1 || cursor_shape == 3,
                          "only the cursor shapes of the table are sent");
        } else if (final == 'H') {
            int l = 1, c = 1;
            if (!parameters.empty()) {
                const std::size_t semicolon = parameters.find(';');
                fuzz::require(semicolon != std::string_view::npos,
                              "a cursor move has line and column");
                l = std::stoi(std::string(parameters.substr(0, semicolon)));
                c = std::stoi(std::string(parameters.substr(semicolon + 1)));
            }
            fuzz::require(l >= 1 && l <= size.lines && c >= 1 && c <= size.columns,
                          "the cursor is moved only within the terminal");
            line = l;
            column = c;
            pending_wrap = false;
        } else {
            fuzz::require(false, "only the sequences of the table are sent");
        }
    }

    void glyph(std::string_view bytes) {
        fuzz::require(!pending_wrap, "no glyph is drawn where the terminal may wrap it");
        fuzz::require(line <= size.lines && column <= size.columns, "glyphs stay on the terminal");
        cells[line - 1][column - 1] = packed(bytes);
        if (column == size.columns) {
            pending_wrap = true;
        } else {
            ++column;
        }
    }

    void apply(std::string_view out) {
        std::size_t i = 0;
        while (i < out.size()) {
            const auto b = static_cast<std::uint8_t>(out[i]);
            if (b == 0x1B) {
                fuzz::require(i + 1 < out.size() && out[i + 1] == '[', "ESC starts a CSI sequence");
                std::size_t end = i + 2;
                while (end < out.size() && !(out[end] >= 0x40 && out[end] <= 0x7E)) ++end;
                fuzz::require(end < out.size(), "a sequence is sent whole");
                csi(out.substr(i + 2, end - i - 1));
                i = end + 1;
            } else if (b == '\a') {
                ++i;
            } else {
                fuzz::require(b >= 0x20 && b != 0x7F, "no other control character is sent");
                const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                fuzz::require(i + length <= out.size(), "a glyph is sent whole");
                glyph(out.substr(i, length));
                i += length;
            }
        }
    }
};

CursorLook look_of(std::uint8_t bits) {
    switch (bits % 3) {
        case 0:
            return CursorLook::hidden;
        case 1:
            return CursorLook::underline;
        default:
            return CursorLook::block;
    }
}

std::uint32_t glyph_of(std::uint8_t code, GlyphSet glyphs) {
    static const auto table = [] {
        std::array<std::array<std::uint32_t, 256>, 2> t{};
        for (int c = 0; c < 256; ++c) {
            t[0][c] = packed(glyph_bytes(static_cast<std::uint8_t>(c), GlyphSet::utf8));
            t[1][c] = packed(glyph_bytes(static_cast<std::uint8_t>(c), GlyphSet::ascii));
        }
        return t;
    }();
    return table[glyphs == GlyphSet::ascii ? 1 : 0][code];
}

void require_shows(const TerminalModel& model, const ScreenState& screen, CursorLook look,
                   GlyphSet glyphs) {
    const int lines = std::min(SCREEN_LINES, model.size.lines);
    for (int line = 1; line <= lines; ++line) {
        for (int column = 1; column <= model.size.columns; ++column) {
            const bool on_screen = column <= screen.width;
            const std::uint32_t expected =
                on_screen ? glyph_of(screen.at(line, column).character, glyphs) : BLANK;
            fuzz::require(model.cells[line - 1][column - 1] == expected,
                          "the terminal shows the screen, and nothing right of it");
        }
    }
    fuzz::require(!model.pending_wrap, "the cursor is placed after the last glyph");
    fuzz::require(model.cursor_shown == (look != CursorLook::hidden),
                  "the cursor is shown exactly when it should be");
    if (look != CursorLook::hidden) {
        fuzz::require(model.cursor_shape == (look == CursorLook::block ? 1 : 3),
                      "the cursor has the shape asked for");
    }
    const int last_column = std::min(model.size.columns, screen.width);
    if (screen.cursor_row <= model.size.lines && screen.cursor_col <= last_column) {
        fuzz::require(model.line == screen.cursor_row && model.column == screen.cursor_col,
                      "the cursor is where the screen has it");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const TerminalSize terminal{10 + data[0] % 21,
                                20 + data[1] % 101};  // 10-30 lines, 20-120 columns
    const GlyphSet glyphs = (data[2] & 1) != 0 ? GlyphSet::ascii : GlyphSet::utf8;
    ScreenState first;
    first.width = (data[2] & 2) != 0 ? 40 : MAX_SCREEN_WIDTH;
    const CursorLook looks[2] = {look_of(data[3]), look_of(data[3] / 3)};

    // Edits to the first screen come before the first edit of the second,
    // which starts as the first screen is then.
    ScreenState second;
    bool second_started = false;
    for (std::size_t i = 4; i + 3 <= size; i += 3) {
        const bool to_second = (data[i + 1] & 0x80) != 0;
        if (to_second && !second_started) {
            second = first;
            second_started = true;
        }
        ScreenState& screen = to_second ? second : first;
        const int line = 1 + data[i] % SCREEN_LINES;
        const int column = 1 + (data[i + 1] & 0x7F) % screen.width;
        if (data[i] == 0xFF) {
            screen.cursor_row = 1 + data[i + 2] % SCREEN_LINES;
            screen.cursor_col = column;
        } else {
            screen.at(line, column) =
                Cell{data[i + 2], static_cast<std::uint8_t>(7 + (data[i + 1] & 0x40))};
        }
    }
    if (!second_started) second = first;

    TerminalModel model;
    model.size = terminal;
    model.fill(UNKNOWN);
    TerminalPicture picture;
    std::string out;
    append_start(picture, out);
    append_update(picture, first, looks[0], terminal, glyphs, out);
    model.apply(out);
    require_shows(model, first, looks[0], glyphs);
    out.clear();
    append_update(picture, second, looks[1], terminal, glyphs, out);
    model.apply(out);
    require_shows(model, second, looks[1], glyphs);
    return 0;
}
