// The key decoder with the rules of a pipe (every sequence arrives whole, so
// no byte ever times out): any bytes decode to keys without a byte lost or
// read twice, the end is a break request for ever, and bytes that hold no
// escape and no upper-half character decode one key each as typed.

#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/key_decoder.h"

namespace {

// The keys of ASCII bytes without ESC, by the table of the decoder.
std::vector<acbus::KeyPress> typed_keys(const std::uint8_t* data, std::size_t size) {
    using namespace acbus;
    std::vector<KeyPress> keys;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b == '\n' && i > 0 && data[i - 1] == '\r') continue;
        if (b == '\r' || b == '\n') {
            keys.push_back(KEY_ENTER);
        } else if (b == 0x7F || b == 0x08) {
            keys.push_back(KEY_BACKSPACE);
        } else if (b == 0) {
            keys.push_back(KEY_CTRL_AT);
        } else {
            keys.push_back(KeyPress{b, 0});
        }
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace acbus;
    std::size_t next = 0;
    std::size_t reads_after_end = 0;
    KeyDecoder decoder;
    decoder.source = [&](int timeout_ms) {
        fuzz::require(timeout_ms == WAIT_FOREVER, "a pipe is always read without a time limit");
        if (next == size) {
            ++reads_after_end;
            return ByteRead{};
        }
        return ByteRead{ByteRead::Kind::byte, data[next++]};
    };
    std::vector<KeyPress> keys;
    for (;;) {
        const KeyEvent event = next_key(decoder, WAIT_FOREVER);
        fuzz::require(event.kind != KeyEvent::Kind::none, "a pipe read never times out");
        if (event.kind == KeyEvent::Kind::break_request) break;
        fuzz::require(event.key.code != 0 || event.key.extended != 0, "a key is a PC key");
        keys.push_back(event.key);
        fuzz::require(keys.size() <= size, "every key takes at least one byte of its own");
    }
    fuzz::require(next == size, "every byte is read before the end");
    fuzz::require(!decoder.held, "no byte is left over at the end");
    for (int i = 0; i < 3; ++i) {
        fuzz::require(next_key(decoder, WAIT_FOREVER).kind == KeyEvent::Kind::break_request,
                      "after the end every key is a break request");
    }
    fuzz::require(reads_after_end == 1, "the source is not asked again after its end");

    bool plain = true;
    for (std::size_t i = 0; i < size; ++i) plain = plain && data[i] != 0x1B && data[i] < 0x80;
    if (plain) fuzz::require(keys == typed_keys(data, size), "plain bytes decode as typed");
    return 0;
}
