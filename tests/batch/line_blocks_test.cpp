// The pieces the CSV lines are put together from: texts copied in whole
// blocks, and the kept texts of recent values.

#include "batch/line_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace acbus::testing {
namespace {

std::string letters(std::size_t length, char first) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(first + i % 26);
    return text;
}

TEST(BlockText, IsCopiedWholeAndTheNextTextAfterItExactly) {
    // Lengths at and around the edges of the blocks.
    for (std::size_t length : {0, 1, 15, 16, 17, 31, 32, 33, 47}) {
        SCOPED_TRACE(length);
        const BlockText first(letters(length, 'a'));
        const BlockText second(letters(20, 'A'));
        std::string line(first.length() + second.length() + BLOCK - 1, '.');
        char* const end = put_blocks(put_blocks(line.data(), first.view()), second.view());
        EXPECT_EQ(std::string_view(line.data(), static_cast<std::size_t>(end - line.data())),
                  letters(length, 'a') + letters(20, 'A'));
    }
}

// A text made for a value and counted.
struct Maker {
    int made = 0;
    auto of(std::string text) {
        return [this, text](char* out) {
            ++made;
            return std::ranges::copy(text, out).out;
        };
    }
};

TEST(RecentTexts, GiveEachValueItsOwnTextThoughManyShareAPlace) {
    // A thousand values in 64 places, gone through twice.
    RecentTexts<std::uint32_t> single_texts;
    RecentTexts<std::uint64_t> binary64_texts;
    Maker maker;
    for (int round = 0; round < 2; ++round) {
        for (std::uint32_t n = 1; n <= 1000; ++n) {
            const std::uint32_t bits = n * 0x01000193u;
            const std::string text = std::to_string(bits);
            EXPECT_EQ(single_texts.of(bits, maker.of(text)), text);
            const std::uint64_t wide = std::uint64_t{bits} << 32 | n;
            EXPECT_EQ(binary64_texts.of(wide, maker.of(text + "/")), text + "/");
        }
    }
}

TEST(RecentTexts, MakeTheTextOfAValueThatComesAgainOnce) {
    RecentTexts<std::uint64_t> texts;
    Maker maker;
    const std::uint64_t bits = 0x404F400000000000;  // 62.5
    EXPECT_EQ(texts.of(bits, maker.of("62.5")), "62.5");
    EXPECT_EQ(texts.of(bits, maker.of("62.5")), "62.5");
    EXPECT_EQ(maker.made, 1);
}

}  // namespace
}  // namespace acbus::testing
