/*
 * Plays the bytes of append_start and append_update into a small terminal emulation and compares
 * the result with the screen that was to be shown. Fixture keeps the emulation and the
 * TerminalPicture side by side: the start comes first, then each update is worked out against the
 * picture, so both must go through the same updates in the same order. Some tests pin the exact
 * bytes, others check cells and cursor through expect_shows. The last test does this for random
 * changes over several terminal sizes, screen widths and glyph sets.
 */
#include "platform/terminal_output.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/code_page_437.h"

namespace acbus {
namespace {

// A terminal that understands exactly the sequences the program sends, with
// the line wrap of a real one: a character in the last column leaves the
// cursor there with a wrap pending, and the next character wraps (and scrolls
// at the bottom). Anything it does not expect is recorded as a fault.
struct TerminalModel {
    int lines;
    int columns;
    // Filled with '?' until the first erase, so that cells the start failed to blank show up in
    // the comparison.
    std::vector<std::u32string> rows;
    int line = 1;
    int column = 1;
    bool wrap_pending = false;
    bool cursor_shown = true;
    std::string shape = "default";
    int bells = 0;
    std::vector<std::string> faults;

    TerminalModel(int lines_, int columns_)
        : lines(lines_), columns(columns_), rows(lines_, std::u32string(columns_, U'?')) {}

    // Leaves the cursor where it is, as a real terminal does; the start has to home it with a
    // sequence of its own.
    void erase() {
        for (std::u32string& row : rows) row.assign(columns, U' ');
    }

    void put(char32_t glyph) {
        // The wrap is carried out and also recorded as a fault: on the bottom line it would scroll
        // the whole picture up, so an update has to move the cursor itself after the last column.
        if (wrap_pending) {
            faults.push_back("a character wrapped past the last column");
            wrap_pending = false;
            column = 1;
            if (line == lines) {
                rows.erase(rows.begin());
                rows.emplace_back(columns, U' ');
            } else {
                ++line;
            }
        }
        rows[line - 1][column - 1] = glyph;
        if (column == columns) {
            wrap_pending = true;
        } else {
            ++column;
        }
    }

    // Takes a sequence without its ESC byte, from the bracket to the final letter, such as
    // "[3;7H".
    void control(const std::string& sequence) {
        if (sequence == "[0m") return;
        if (sequence == "[?25l") return void(cursor_shown = false);
        if (sequence == "[?25h") return void(cursor_shown = true);
        if (sequence == "[2J") return erase();
        if (sequence == "[0 q") return void(shape = "default");
        if (sequence == "[1 q") return void(shape = "block");
        if (sequence == "[3 q") return void(shape = "underline");
        // "[H" carries no numbers, so these starting values stand and mean the top left corner.
        int to_line = 1, to_column = 1;
        if (sequence == "[H" ||
            std::sscanf(sequence.c_str(), "[%d;%dH", &to_line, &to_column) == 2) {
            if (to_line < 1 || to_line > lines || to_column < 1 || to_column > columns)
                faults.push_back("cursor moved outside: " + sequence);
            line = to_line;
            column = to_column;
            // An explicit move drops the pending wrap, which is what lets drawing go on after a
            // character in the last column.
            wrap_pending = false;
            return;
        }
        faults.push_back("unexpected sequence ESC " + sequence);
    }

    void feed(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte == 0x1b) {
                std::size_t end = i + 1;
                // A byte from 0x40 to 0x7e ends the sequence, but '[' lies in that range too, so
                // the byte right after ESC never counts as the end. For ESC [2J at i = 0, end
                // stops at 3, control gets "[2J" and reading goes on at 4.
                while (end < bytes.size() &&
                       !(bytes[end] >= 0x40 && bytes[end] <= 0x7e && end > i + 1))
                    ++end;
                control(bytes.substr(i + 1, end - i));
                i = end + 1;
            } else if (byte == '\a') {
                ++bells;
                ++i;
            } else if (byte < 0x20 || byte == 0x7f) {
                faults.push_back("control byte " + std::to_string(byte));
                ++i;
            } else {
                int length = byte < 0x80 ? 1 : byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
                // The lead byte keeps its low 5, 4 or 3 bits for lengths 2, 3 and 4, and each
                // following byte adds six more. The bytes c3 a9 give 3, then 3 * 64 + 0x29 = 0xe9.
                char32_t glyph = length == 1 ? byte : byte & (0x3f >> (length - 1));
                for (int k = 1; k < length; ++k)
                    glyph = (glyph << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3f);
                put(glyph);
                i += length;
            }
        }
    }
};

struct Fixture {
    TerminalModel terminal;
    TerminalPicture picture;
    TerminalSize size;
    GlyphSet glyphs;

    // Runs the start at once, so that picture and terminal both begin blank with the cursor hidden
    // and a test sees only the bytes of its own updates.
    Fixture(int lines, int columns, GlyphSet glyphs_ = GlyphSet::utf8)
        : terminal(lines, columns), size{lines, columns}, glyphs(glyphs_) {
        std::string out;
        append_start(picture, out);
        terminal.feed(out);
    }

    // Hands back the bytes for tests that compare them exactly. The picture carries over from call
    // to call, so the result depends on all updates before it.
    std::string update(const ScreenState& screen, CursorLook cursor) {
        std::string out;
        append_update(picture, screen, cursor, size, glyphs, out);
        terminal.feed(out);
        return out;
    }
};

// Stays on one line and does not wrap, so the caller picks a column from which the text fits.
void put_text(ScreenState& screen, int line, int column, const std::string& bytes) {
    for (char c : bytes) screen.at(line, column++).character = static_cast<std::uint8_t>(c);
}

// The terminal shows the model: every cell within both sizes, the cursor at
// the model's cursor, nothing else drawn.
void expect_shows(const Fixture& fixture, const ScreenState& screen, CursorLook cursor) {
    const TerminalModel& terminal = fixture.terminal;
    EXPECT_EQ(terminal.faults, std::vector<std::string>{});
    // Terminal lines below SCREEN_LINES are not compared.
    for (int line = 1; line <= std::min(terminal.lines, SCREEN_LINES); ++line) {
        for (int column = 1; column <= terminal.columns; ++column) {
            const char32_t shown = terminal.rows[line - 1][column - 1];
            char32_t expected = U' ';
            // Columns to the right of the screen, such as 41 to 60 for width 40 on 60 columns,
            // must have stayed blank.
            if (column <= screen.width) {
                expected = glyph_code_point(screen.at(line, column).character);
                if (fixture.glyphs == GlyphSet::ascii && expected >= 0x80) expected = U'?';
            }
            ASSERT_EQ(shown, expected) << "line " << line << " column " << column;
        }
    }
    // A cursor outside the terminal is expected at its nearest edge. The position is checked for a
    // hidden cursor as well.
    EXPECT_EQ(terminal.line, std::min(screen.cursor_row, terminal.lines));
    EXPECT_EQ(terminal.column, std::min({screen.cursor_col, terminal.columns, screen.width}));
    EXPECT_FALSE(terminal.wrap_pending);
    EXPECT_EQ(terminal.cursor_shown, cursor != CursorLook::hidden);
    if (cursor == CursorLook::block) {
        EXPECT_EQ(terminal.shape, "block");
    }
    if (cursor == CursorLook::underline) {
        EXPECT_EQ(terminal.shape, "underline");
    }
}

TEST(TerminalOutput, StartBlanksTheTerminalAndHidesTheCursor) {
    TerminalPicture picture;
    // Stands for earlier drawing: the start must clear the picture along with the terminal, or an
    // update would take this cell as already shown.
    picture.cells[3][3].character = 'x';
    std::string out;
    append_start(picture, out);
    EXPECT_EQ(out, "\x1b[0m\x1b[?25l\x1b[H\x1b[2J");
    EXPECT_EQ(picture.cells[3][3], Cell{});
    EXPECT_FALSE(picture.cursor_shown);
}

TEST(TerminalOutput, APageIsDrawnAsTheModelHoldsIt) {
    Fixture fixture(25, 80);
    ScreenState screen;
    put_text(screen, 1, 1, "These AC Timings are based on the 8XC196KC data");
    put_text(screen, 5, 1, "XTAL FREQ      ");
    put_text(screen, 24, 75, "edge!");  // up to the last column
    put_text(screen, 25, 1, "line 25");
    screen.cursor_row = 5;
    screen.cursor_col = 16;
    screen.cursor_visible = true;
    fixture.update(screen, CursorLook::underline);
    expect_shows(fixture, screen, CursorLook::underline);
}

TEST(TerminalOutput, OneTypedDigitIsOneCellAndTheCursor) {
    Fixture fixture(25, 80);
    ScreenState screen;
    put_text(screen, 5, 1, "XTAL FREQ");
    screen.cursor_row = 5;
    screen.cursor_col = 16;
    fixture.update(screen, CursorLook::underline);

    put_text(screen, 5, 16, "1");
    screen.cursor_col = 17;
    // The cursor already stands at column 16, so no move is sent, and the digit itself carries it
    // to 17. It is hidden while the cell is drawn; its unchanged shape is not sent again.
    EXPECT_EQ(fixture.update(screen, CursorLook::underline), "\x1b[?25l1\x1b[?25h");
    EXPECT_EQ(fixture.update(screen, CursorLook::underline), "");
}

TEST(TerminalOutput, CursorShapesAndHiding) {
    Fixture fixture(25, 80);
    ScreenState screen;
    screen.cursor_row = 3;
    screen.cursor_col = 7;
    // No hiding comes first, because the start left the cursor hidden.
    EXPECT_EQ(fixture.update(screen, CursorLook::block), "\x1b[3;7H\x1b[1 q\x1b[?25h");
    EXPECT_EQ(fixture.update(screen, CursorLook::underline), "\x1b[3 q");
    EXPECT_EQ(fixture.update(screen, CursorLook::hidden), "\x1b[?25l");
    // The shape set before the hiding still holds, so showing the cursor is enough.
    EXPECT_EQ(fixture.update(screen, CursorLook::underline), "\x1b[?25h");
    expect_shows(fixture, screen, CursorLook::underline);
}

TEST(TerminalOutput, ACellInTheLastColumnIsFollowedByACursorMove) {
    Fixture fixture(25, 80);
    ScreenState screen;
    put_text(screen, 2, 80, "a");
    put_text(screen, 3, 1, "b");
    screen.cursor_row = 3;
    screen.cursor_col = 2;
    EXPECT_EQ(fixture.update(screen, CursorLook::hidden), "\x1b[2;80Ha\x1b[3;1Hb");
    expect_shows(fixture, screen, CursorLook::hidden);
}

TEST(TerminalOutput, ShortGapsAreDrawnOverRatherThanJumped) {
    Fixture fixture(25, 80);
    ScreenState screen;
    put_text(screen, 1, 1, "abcdef");
    fixture.update(screen, CursorLook::hidden);
    put_text(screen, 1, 1, "X");
    put_text(screen, 1, 4, "Y");
    // Sending the unchanged b and c again takes two bytes, a jump to column 4 would take six. The
    // last move brings the cursor back to its place in the model.
    EXPECT_EQ(fixture.update(screen, CursorLook::hidden), "XbcY\x1b[1;1H");
    expect_shows(fixture, screen, CursorLook::hidden);
}

TEST(TerminalOutput, GlyphsInUtf8OrAscii) {
    EXPECT_EQ(glyph_bytes('A', GlyphSet::utf8), "A");
    // Byte 130 is an e with an acute accent in code page 437, and byte 1 is a smiling face.
    EXPECT_EQ(glyph_bytes(130, GlyphSet::utf8), "\xc3\xa9");
    EXPECT_EQ(glyph_bytes(1, GlyphSet::utf8), "\xe2\x98\xba");
    EXPECT_EQ(glyph_bytes(0, GlyphSet::utf8), " ");
    EXPECT_EQ(glyph_bytes('A', GlyphSet::ascii), "A");
    EXPECT_EQ(glyph_bytes(130, GlyphSet::ascii), "?");
    EXPECT_EQ(glyph_bytes(1, GlyphSet::ascii), "?");
    // 127 is below 0x80, yet its glyph in the code page is not an ASCII character, so it is
    // replaced too.
    EXPECT_EQ(glyph_bytes(127, GlyphSet::ascii), "?");
    EXPECT_EQ(glyph_bytes(0, GlyphSet::ascii), " ");
}

TEST(TerminalOutput, NothingBeyondTheTerminalIsDrawn) {
    // Line 25 on a 24-line terminal, and columns 71 to 80 on a terminal
    // resized to 70 columns after the start.
    Fixture fixture(24, 70);
    ScreenState screen;
    put_text(screen, 25, 1, "line 25");
    put_text(screen, 3, 65, "0123456789");
    screen.cursor_row = 25;
    screen.cursor_col = 80;
    fixture.update(screen, CursorLook::underline);
    expect_shows(fixture, screen, CursorLook::underline);
    // Index 64 is column 65, so only the six digits for columns 65 to 70 are there.
    EXPECT_EQ(fixture.terminal.rows[2].substr(64), U"012345");
}

struct RandomCase {
    int lines;
    int columns;
    // The width of the program's screen, which may be smaller or larger than the terminal's
    // columns.
    int width;
    GlyphSet glyphs;
};

// Found by GoogleTest when it prints a parameter. Columns come first here, unlike in the struct:
// {25, 80, 80, utf8} prints as "80x25 width 80 UTF-8".
void PrintTo(const RandomCase& row, std::ostream* out) {
    *out << row.columns << "x" << row.lines << " width " << row.width
         << (row.glyphs == GlyphSet::utf8 ? " UTF-8" : " ASCII");
}

class RandomUpdates : public ::testing::TestWithParam<RandomCase> {};

// Many updates of random cells, scrolls and cursors: after each the terminal
// shows the model, whatever was drawn before.
TEST_P(RandomUpdates, LeaveTheTerminalShowingTheModel) {
    const RandomCase& row = GetParam();
    Fixture fixture(row.lines, row.columns, row.glyphs);
    ScreenState screen;
    screen.width = row.width;
    // The fixed seed makes a failing round come up again in the next run of the same build.
    std::mt19937 random(12345);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    for (int round = 0; round < 300; ++round) {
        // About one round in four changes 50 to 400 cells, the others at most four, so large
        // redraws and tiny or empty updates follow each other.
        const int changes = pick(0, 3) == 0 ? pick(50, 400) : pick(0, 4);
        for (int i = 0; i < changes; ++i) {
            // A quarter of the codes come from the whole byte range, which brings in control codes
            // and glyphs outside ASCII.
            const int code = pick(0, 3) == 0 ? pick(0, 255) : pick('0', 'z');
            screen.at(pick(1, SCREEN_LINES), pick(1, row.width)).character =
                static_cast<std::uint8_t>(code);
        }
        if (pick(0, 20) == 0) {
            for (int line = 1; line < SCROLL_LINES; ++line)
                screen.cells[line - 1] = screen.cells[line];
            screen.cells[SCROLL_LINES - 1].fill(Cell{});
        }
        screen.cursor_row = pick(1, SCREEN_LINES);
        screen.cursor_col = pick(1, row.width);
        // Relies on the three looks having the values 0 to 2.
        const CursorLook look = static_cast<CursorLook>(pick(0, 2));
        fixture.update(screen, look);
        expect_shows(fixture, screen, look);
        // A failed ASSERT in expect_shows leaves only that function, so the loop has to stop here
        // itself; the message then names the first bad round.
        if (::testing::Test::HasFailure()) FAIL() << "after round " << round;
    }
}

// Covers a terminal one line shorter than 25, terminals wider than the screen (132 and 60
// columns), and one narrower than it (72 columns for width 80).
INSTANTIATE_TEST_SUITE_P(Sizes, RandomUpdates,
                         ::testing::Values(RandomCase{25, 80, 80, GlyphSet::utf8},
                                           RandomCase{24, 80, 80, GlyphSet::utf8},
                                           RandomCase{40, 132, 80, GlyphSet::utf8},
                                           RandomCase{30, 60, 40, GlyphSet::utf8},
                                           RandomCase{24, 40, 40, GlyphSet::ascii},
                                           RandomCase{25, 72, 80, GlyphSet::ascii}));

}  // namespace
}  // namespace acbus
