#pragma once
// The lines of CSV put together in place, a row at a time: texts copied in
// whole blocks, and the texts of values met lately kept to be copied again.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace acbus {

// A text is copied into a line in whole blocks of 16 bytes, a move or two of
// the machine each, which is quicker than copying its exact length: so each
// text copied so can be read up to BLOCK - 1 bytes past its end, and each
// line has room for as much past its own end.
inline constexpr std::size_t BLOCK = 16;

inline char* put_blocks(char* at, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); i += BLOCK)
        std::memcpy(at + i, text.data() + i, BLOCK);
    return at + text.size();
}

// A text with the bytes after it that put_blocks reads.
class BlockText {
  public:
    explicit BlockText(std::string text) : padded_(std::move(text)), length_(padded_.size()) {
        padded_.append(BLOCK - 1, '\0');
    }
    std::string_view view() const { return {padded_.data(), length_}; }
    std::size_t length() const { return length_; }

  private:
    std::string padded_;
    std::size_t length_;
};

// The text of each value met lately, each kept in the place its bits pick,
// so that a value that comes again (the rows of a combination share some,
// every row of a check its required time) is copied rather than written
// again. Bits is the value's pattern, std::uint32_t or std::uint64_t.
inline constexpr std::size_t RECENT_TEXT_ROOM = 32;  // whole blocks

template <class Bits>
class RecentTexts {
  public:
    // make(out) writes the value's text at `out`, at most RECENT_TEXT_ROOM
    // characters, and returns its end.
    template <class Make>
    std::string_view of(Bits bits, Make make) {
        Slot& slot = slots_[place(bits)];
        if (!slot.filled || slot.bits != bits) {
            slot.filled = true;
            slot.bits = bits;
            slot.length = static_cast<std::size_t>(make(slot.text.data()) - slot.text.data());
        }
        return {slot.text.data(), slot.length};
    }

  private:
    static constexpr int PLACE_BITS = 6;
    static_assert(RECENT_TEXT_ROOM % BLOCK == 0);

    // Fibonacci hashing: the top bits of the pattern times 2^w / φ.
    static std::size_t place(Bits bits) {
        constexpr int WIDTH = 8 * sizeof(Bits);
        if constexpr (WIDTH == 64)
            return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15u) >> (WIDTH - PLACE_BITS));
        else
            return static_cast<std::size_t>(static_cast<std::uint32_t>(bits * 0x9E3779B1u) >>
                                            (WIDTH - PLACE_BITS));
    }

    struct Slot {
        bool filled = false;
        Bits bits = 0;
        std::size_t length = 0;
        std::array<char, RECENT_TEXT_ROOM> text{};
    };
    std::array<Slot, std::size_t{1} << PLACE_BITS> slots_{};
};

}  // namespace acbus
