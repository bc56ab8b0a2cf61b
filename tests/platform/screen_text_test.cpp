/*
 * Checks how a screen becomes text: first single lines, then the transcript pieces appended to a
 * string when a screen is cleared, finished or scrolled by a line. Lines and columns count from 1.
 */
#include "platform/screen_text.h"

#include <gtest/gtest.h>

#include <string>

namespace acbus {
namespace {

void put_text(ScreenState& screen, int line, int column, const std::string& bytes) {
    for (char c : bytes) screen.at(line, column++).character = static_cast<std::uint8_t>(c);
}

TEST(ScreenLineText, GlyphsWithTrailingBlanksRemoved) {
    ScreenState screen;
    put_text(screen, 1, 1, "AB  C");
    // Bytes 1 and 130 come out as the UTF-8 for ☺ and é, and the two untouched columns before them
    // as spaces.
    put_text(screen, 2, 3, "\x01\x82");
    screen.at(3, 2).character = 0;  // shows as a blank
    screen.at(3, 3).character = 'x';
    screen.at(4, 4).character = 0;
    screen.at(5, 80).character = 'z';

    EXPECT_EQ(screen_line_text(screen, 1), "AB  C");
    EXPECT_EQ(screen_line_text(screen, 2), "  \xe2\x98\xba\xc3\xa9");
    EXPECT_EQ(screen_line_text(screen, 3), "  x");
    EXPECT_EQ(screen_line_text(screen, 4), "");
    EXPECT_EQ(screen_line_text(screen, 5), std::string(79, ' ') + "z");
}

TEST(ScreenLineText, StopsAtTheScreenWidth) {
    ScreenState screen;
    screen.width = 40;
    // The letters land in columns 39 to 41, so "c" lies beyond the width of 40 and is dropped.
    put_text(screen, 1, 39, "abc");
    EXPECT_EQ(screen_line_text(screen, 1), std::string(38, ' ') + "ab");
}

TEST(ScreenTranscript, ClearedScreenEndsWithAFormFeedLine) {
    ScreenState screen;
    put_text(screen, 1, 1, "one");
    put_text(screen, 3, 2, "three");
    std::string out;
    append_cleared_screen(screen, out);
    EXPECT_EQ(out, "one\n\n three\n\f\n");
}

TEST(ScreenTranscript, FinishedScreenHasNoFormFeed) {
    ScreenState screen;
    put_text(screen, 2, 1, "two");
    put_text(screen, 25, 1, "last");
    std::string out;
    append_finished_screen(screen, out);
    EXPECT_EQ(out, "\ntwo\n" + std::string(22, '\n') + "last\n");
}

TEST(ScreenTranscript, BlankScreenWritesNothing) {
    ScreenState screen;
    screen.at(7, 7).character = 0;
    std::string out;
    append_cleared_screen(screen, out);
    append_finished_screen(screen, out);
    EXPECT_EQ(out, "");
}

TEST(ScreenTranscript, ScrolledOffLineIsWrittenEvenWhenBlank) {
    ScreenState screen;
    put_text(screen, 2, 1, "second");
    std::string out;
    append_scrolled_off_line(screen, out);
    put_text(screen, 1, 1, "first  ");
    append_scrolled_off_line(screen, out);
    EXPECT_EQ(out, "\nfirst\n");
}

}  // namespace
}  // namespace acbus
