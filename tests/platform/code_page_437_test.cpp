/*
 * Checks the table from character codes to Unicode glyphs, as code points and as UTF-8, and the
 * lookup back from a glyph to its code. Picked codes and a full chart fix the glyphs; the lookup
 * is then tried on what glyph_code_point returns, so its tests lean on the table being right. The
 * tests share no state and run in any order.
 */
#include "platform/code_page_437.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <string_view>

namespace acbus {
namespace {

TEST(CodePage437, KnownGlyphs) {
    struct Row {
        std::uint8_t code;
        char32_t glyph;
    };
    const Row rows[] = {
        {0, U' '},   {1, U'☺'},   {2, U'☻'},   {7, U'•'},     {13, U'♪'},  {27, U'←'},  {31, U'▼'},
        {32, U' '},  {65, U'A'},  {126, U'~'}, {127, U'⌂'},   {128, U'Ç'}, {130, U'é'}, {155, U'¢'},
        {158, U'₧'}, {176, U'░'}, {196, U'─'}, {219, U'█'},   {224, U'α'}, {227, U'π'}, {230, U'µ'},
        {249, U'∙'}, {250, U'·'}, {254, U'■'}, {255, 0x00A0},
    };
    for (const Row& row : rows) {
        // A uint8_t would be streamed as a character, so int makes the message show the code's
        // number.
        EXPECT_EQ(glyph_code_point(row.code), row.glyph) << int{row.code};
    }
}

// The published chart of the PC character set, sixteen codes a line, as the
// glyphs themselves; code 255 is the no-break space.
TEST(CodePage437, EveryGlyphIsTheOneOfThePublishedChart) {
    const std::string_view chart[] = {
        " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼",       // 0-15: code 0 shows as a blank
        "►◄↕‼¶§▬↨↑↓→←∟↔▲▼",       // 16-31
        "ÇüéâäàåçêëèïîìÄÅ",       // 128-143
        "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",       // 144-159
        "áíóúñÑªº¿⌐¬½¼¡«»",       // 160-175
        "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",       // 176-191
        "└┴┬├─┼╞╟╚╔╩╦╠═╬╧",       // 192-207
        "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",       // 208-223
        "αßΓπΣσµτΦΘΩδ∞φε∩",       // 224-239
        "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0",  // 240-255
    };
    // Runs parallel to the chart, one entry a line; it jumps from 16 to 128 because codes 32 to
    // 127 are checked after the loop.
    const int first_codes[] = {0, 16, 128, 144, 160, 176, 192, 208, 224, 240};
    for (std::size_t line = 0; line < std::size(chart); ++line) {
        std::string glyphs;
        for (int code = first_codes[line]; code < first_codes[line] + 16; ++code)
            glyphs += glyph_utf8(static_cast<std::uint8_t>(code));
        EXPECT_EQ(glyphs, chart[line]) << "codes from " << first_codes[line];
    }
    EXPECT_EQ(glyph_utf8(127), "⌂");
    for (int code = 32; code < 127; ++code)
        EXPECT_EQ(glyph_utf8(static_cast<std::uint8_t>(code)),
                  std::string(1, static_cast<char>(code)));
}

TEST(CodePage437, GlyphsAsUtf8) {
    EXPECT_EQ(glyph_utf8('A'), "A");
    EXPECT_EQ(glyph_utf8(130), "\xc3\xa9");
    EXPECT_EQ(glyph_utf8(1), "\xe2\x98\xba");
    EXPECT_EQ(glyph_utf8(219), "\xe2\x96\x88");
}

TEST(CodePage437, UpperHalfRoundTrips) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int code = 128; code <= 255; ++code) {
        auto byte = static_cast<std::uint8_t>(code);
        EXPECT_EQ(upper_half_code(glyph_code_point(byte)), byte) << code;
    }
}

TEST(CodePage437, LowerHalfGlyphsAreNotLookedUp) {
    for (int code = 0; code < 128; ++code) {
        EXPECT_EQ(upper_half_code(glyph_code_point(static_cast<std::uint8_t>(code))), std::nullopt)
            << code;
    }
    // This glyph is in neither half and gets the same empty answer.
    EXPECT_EQ(upper_half_code(U'€'), std::nullopt);
}

// Code 0 is left out because it shows the same blank as 32.
TEST(CodePage437, EveryCodeFrom1HasItsOwnGlyph) {
    std::set<char32_t> glyphs;
    for (int code = 1; code <= 255; ++code)
        glyphs.insert(glyph_code_point(static_cast<std::uint8_t>(code)));
    EXPECT_EQ(glyphs.size(), 255u);
}

}  // namespace
}  // namespace acbus
