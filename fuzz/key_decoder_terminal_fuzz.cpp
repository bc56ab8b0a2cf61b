// The key decoder with the rules of a terminal: a sequence may be cut by a
// pause, after which its ESC is the Esc key and the bytes after it are keys
// of their own, and a lone LF is Ctrl-J. Without a pause it decodes as a pipe
// does, but for the LF; pauses never lose or add a byte; and bytes without ESC
// or upper-half characters decode the same wherever the pauses fall.
//
// Input: the bytes typed; 0xFF (never part of UTF-8) stands for a pause, in
// which any read with a time limit times out.

#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/key_decoder.h"

namespace {

using namespace acbus;

constexpr std::uint8_t PAUSE = 0xFF;
// What a terminal allows each byte after the first of a sequence.
constexpr int TERMINAL_SEQUENCE_TIMEOUT_MS = 25;
// The first byte of a key is waited for this long, then asked for again.
constexpr int KEY_WAIT_MS = 100;

struct Decoded {
    std::vector<KeyPress> keys;
    std::size_t bytes_read = 0;
};

// All keys of `bytes`, with the pauses where the input has them (none for a
// pipe) and the sequence timeout of the rules.
Decoded decode(const std::vector<std::uint8_t>& input, int sequence_timeout_ms,
               bool line_feed_is_enter) {
    Decoded out;
    std::size_t next = 0;
    KeyDecoder decoder;
    decoder.sequence_timeout_ms = sequence_timeout_ms;
    decoder.line_feed_is_enter = line_feed_is_enter;
    decoder.source = [&](int timeout_ms) {
        if (timeout_ms != WAIT_FOREVER) {
            fuzz::require(timeout_ms == KEY_WAIT_MS || timeout_ms == sequence_timeout_ms,
                          "a read waits for the key or for the sequence, no longer");
        }
        while (next < input.size() && input[next] == PAUSE) {
            ++next;
            if (timeout_ms != WAIT_FOREVER) return ByteRead{ByteRead::Kind::timeout, 0};
        }
        if (next == input.size()) return ByteRead{};
        ++out.bytes_read;
        return ByteRead{ByteRead::Kind::byte, input[next++]};
    };
    std::size_t quiet = 0;
    for (;;) {
        const KeyEvent event = next_key(decoder, KEY_WAIT_MS);
        if (event.kind == KeyEvent::Kind::break_request) break;
        if (event.kind == KeyEvent::Kind::none) {
            fuzz::require(++quiet <= input.size(), "a key wait times out only in a pause");
            continue;
        }
        fuzz::require(event.key.code != 0 || event.key.extended != 0, "a key is a PC key");
        out.keys.push_back(event.key);
    }
    fuzz::require(next_key(decoder, KEY_WAIT_MS).kind == KeyEvent::Kind::break_request,
                  "after the end every key is a break request");
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> input(data, data + size);
    std::vector<std::uint8_t> bytes;
    bool plain = true;
    for (const std::uint8_t b : input) {
        if (b == PAUSE) continue;
        bytes.push_back(b);
        plain = plain && b != 0x1B && b < 0x80;
    }
    const Decoded terminal = decode(input, TERMINAL_SEQUENCE_TIMEOUT_MS, false);
    fuzz::require(terminal.bytes_read == bytes.size(), "every byte is read, once");
    fuzz::require(terminal.keys.size() <= bytes.size(), "every key takes a byte of its own");
    const Decoded unpaused = decode(bytes, TERMINAL_SEQUENCE_TIMEOUT_MS, false);
    fuzz::require(unpaused.keys == decode(bytes, WAIT_FOREVER, false).keys,
                  "without a pause the time limits change nothing");
    bool line_feed = false;
    for (const std::uint8_t b : bytes) line_feed = line_feed || b == '\n';
    if (!line_feed) {
        fuzz::require(unpaused.keys == decode(bytes, WAIT_FOREVER, true).keys,
                      "without a pause or an LF a terminal decodes as a pipe");
    }
    if (plain) fuzz::require(terminal.keys == unpaused.keys, "pauses never change plain typing");
    // A pause right after ESC leaves it the Esc key.
    for (std::size_t i = 0; i + 1 < size; ++i) {
        if (data[i] == 0x1B && data[i + 1] == PAUSE) {
            bool found = false;
            for (const KeyPress& key : terminal.keys) found = found || key == KEY_ESC;
            fuzz::require(found, "ESC and a pause are the Esc key");
            break;
        }
    }
    return 0;
}
