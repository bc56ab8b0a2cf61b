#include "platform/code_page_437.h"

#include <gtest/gtest.h>

#include <set>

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
        EXPECT_EQ(glyph_code_point(row.code), row.glyph) << int{row.code};
    }
}

TEST(CodePage437, GlyphsAsUtf8) {
    EXPECT_EQ(glyph_utf8('A'), "A");
    EXPECT_EQ(glyph_utf8(130), "\xc3\xa9");
    EXPECT_EQ(glyph_utf8(1), "\xe2\x98\xba");
    EXPECT_EQ(glyph_utf8(219), "\xe2\x96\x88");
}

TEST(CodePage437, UpperHalfRoundTrips) {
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
    EXPECT_EQ(upper_half_code(U'€'), std::nullopt);
}

TEST(CodePage437, EveryCodeFrom1HasItsOwnGlyph) {
    std::set<char32_t> glyphs;
    for (int code = 1; code <= 255; ++code)
        glyphs.insert(glyph_code_point(static_cast<std::uint8_t>(code)));
    EXPECT_EQ(glyphs.size(), 255u);
}

}  // namespace
}  // namespace acbus
