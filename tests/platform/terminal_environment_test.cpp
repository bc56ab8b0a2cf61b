/*
 * Checks four functions on fixed inputs: whether a terminal type names a terminal, whether the
 * locale asks for UTF-8, which screen width fits a terminal size, and what is said when none fits.
 * A size is written with its lines first, then its columns. The tests share no state and need no
 * order.
 */
#include "platform/terminal_environment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace acbus {
namespace {

TEST(TerminalEnvironment, TermMustNameATerminal) {
    EXPECT_TRUE(names_a_terminal("xterm-256color"));
    EXPECT_TRUE(names_a_terminal("tmux-256color"));
    EXPECT_TRUE(names_a_terminal("linux"));
    EXPECT_FALSE(names_a_terminal(nullptr));
    EXPECT_FALSE(names_a_terminal(""));
    EXPECT_FALSE(names_a_terminal("dumb"));
}

// An argument that is null or empty counts as not set, and the first one left decides alone: "C"
// in front gives false although both later ones name UTF-8.
TEST(TerminalEnvironment, Utf8ByTheFirstLocaleVariableSet) {
    EXPECT_TRUE(locale_uses_utf8(nullptr, nullptr, "en_GB.UTF-8"));
    EXPECT_TRUE(locale_uses_utf8(nullptr, nullptr, "C.UTF-8"));
    EXPECT_TRUE(locale_uses_utf8(nullptr, nullptr, "de_DE.utf8"));
    EXPECT_TRUE(locale_uses_utf8(nullptr, nullptr, "sr_RS.UTF-8@latin"));
    EXPECT_TRUE(locale_uses_utf8("", "", "en_US.UTF-8"));
    EXPECT_TRUE(locale_uses_utf8(nullptr, "en_US.UTF-8", "C"));
    EXPECT_FALSE(locale_uses_utf8("C", "en_US.UTF-8", "en_US.UTF-8"));
    EXPECT_FALSE(locale_uses_utf8(nullptr, nullptr, "POSIX"));
    EXPECT_FALSE(locale_uses_utf8(nullptr, nullptr, "en_US.ISO-8859-1"));
    EXPECT_FALSE(locale_uses_utf8(nullptr, nullptr, "UTF-8"));
    EXPECT_FALSE(locale_uses_utf8(nullptr, nullptr, nullptr));
}

struct SizeCase {
    TerminalSize size;
    std::optional<int> width;
};

TEST(TerminalEnvironment, ScreenWidthBySize) {
    // Either width needs 24 lines; then 80 columns or more give 80, and 40 to 79 give 40. So {23,
    // 80} gets no width although it is wide enough.
    const SizeCase cases[] = {
        {{25, 80}, 80},           {{24, 80}, 80},           {{50, 200}, 80},
        {{25, 79}, 40},           {{25, 60}, 40},           {{24, 40}, 40},
        {{25, 39}, std::nullopt}, {{23, 80}, std::nullopt}, {{25, 30}, std::nullopt},
        {{1, 1}, std::nullopt},
    };
    for (const SizeCase& row : cases) {
        EXPECT_EQ(screen_width_for(row.size), row.width)
            << row.size.columns << " columns, " << row.size.lines << " lines";
    }
}

TEST(TerminalEnvironment, TooSmallIsOneLineNamingTheSizes) {
    const std::string needs = "; it needs at least 40 columns and 24 lines";
    EXPECT_EQ(too_small_message({25, 30}),
              "acbus: the terminal has 30 columns and 25 lines" + needs);
    // The size has its lines first, the text its columns. Only a count of one is singular; zero
    // takes the plural.
    EXPECT_EQ(too_small_message({1, 1000}),
              "acbus: the terminal has 1000 columns and 1 line" + needs);
    EXPECT_EQ(too_small_message({30, 1}), "acbus: the terminal has 1 column and 30 lines" + needs);
    EXPECT_EQ(too_small_message({0, 0}), "acbus: the terminal has 0 columns and 0 lines" + needs);
}

}  // namespace
}  // namespace acbus
