/*
 * Checks that bytes from a pipe or a terminal become the expected key presses. A script of reads
 * stands behind the decoder's `source` callback; tables of byte strings run through decode_all,
 * which calls next_key until it reports a break request and compares the whole list of keys. The
 * tests at the end build their script by hand, since there timeouts, polling and the end of input
 * matter, and look at the waits the source recorded. A key press carries either a nonzero code or,
 * with code 0, an extended code, and the expected values are built in these two forms.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace acbus {

// Failures show keys as the line editor knows them.
void PrintTo(const KeyPress& key, std::ostream* out) {
    // Code 0 marks an extended key. The braces convert to int, so that Enter shows as "key 13" and
    // not as a raw control character.
    if (key.code != 0) {
        *out << "key " << int{key.code};
    } else {
        *out << "extended " << int{key.extended};
    }
}

namespace {

// The second field stays 0 for a plain key; a character can be passed as it is, so key('1') has
// code 49.
constexpr KeyPress key(std::uint8_t code) {
    return KeyPress{code, 0};
}
// Code 0 says that the second field holds the key, as in extended(72) for ESC [ A.
constexpr KeyPress extended(std::uint8_t code) {
    return KeyPress{0, code};
}

// A source that hands out its bytes, reports a timeout where the script has
// one, ends after the last item, and records the waits it was asked for.
struct ScriptedSource {
    // Played back in order. A timeout item is used up like a byte, so the read after it goes on
    // with the item behind it.
    std::vector<ByteRead> items;
    // Index of the item to hand out next. It stops at items.size(), where each further read
    // reports the end.
    std::size_t next = 0;
    // One entry for each call of the source, reads at the end of the script included.
    std::vector<int> waits;
};

constexpr ByteRead TIMEOUT{ByteRead::Kind::timeout, 0};

// Goes by the length of the string, so a NUL in it counts as a byte. The cast makes a char above
// 0x7f, negative where char is signed, the byte it stands for: '\xc3' gives 195.
std::vector<ByteRead> bytes_of(const std::string& text) {
    std::vector<ByteRead> items;
    for (char c : text)
        items.push_back(ByteRead{ByteRead::Kind::byte, static_cast<std::uint8_t>(c)});
    return items;
}

// The callback holds its own reference to the script, so the script lives as long as the decoder
// needs it, and the test can still read `next` and `waits` after calls of next_key.
KeyDecoder decoder_over(std::shared_ptr<ScriptedSource> script, int sequence_timeout_ms) {
    KeyDecoder decoder;
    decoder.sequence_timeout_ms = sequence_timeout_ms;
    decoder.source = [script](int timeout_ms) {
        script->waits.push_back(timeout_ms);
        // A default ByteRead is the end of input. `next` does not move here, so asking again gives
        // the end again.
        if (script->next == script->items.size()) return ByteRead{};
        return script->items[script->next++];
    };
    return decoder;
}

// Every key of `bytes` as a pipe (or a terminal) delivers them, up to the
// break at their end.
std::vector<KeyPress> decode_all(const std::string& bytes, bool on_terminal = false) {
    auto script = std::make_shared<ScriptedSource>();
    script->items = bytes_of(bytes);
    // No timeout is scripted, so a sequence ends here only through its bytes or the end of the
    // input.
    KeyDecoder decoder = decoder_over(script, WAIT_FOREVER);
    // The tables run with LF as Enter, the default of decode_all; the terminal test alone turns
    // this off.
    decoder.line_feed_is_enter = !on_terminal;
    std::vector<KeyPress> keys;
    // A key takes at least one byte, so n bytes give at most n keys and the break by call n + 1.
    // "\r\n" gives one key and the break at the second of three possible calls. The bound stops a
    // decoder that makes keys out of nothing from looping forever.
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        KeyEvent event = next_key(decoder, WAIT_FOREVER);
        if (event.kind == KeyEvent::Kind::break_request) return keys;
        // Another kind fails the test but does not end the loop: its key is appended too, so the
        // list shows where it came.
        EXPECT_EQ(event.kind, KeyEvent::Kind::key);
        keys.push_back(event.key);
    }
    ADD_FAILURE() << "more keys than bytes";
    return keys;
}

// One row: `bytes` is a std::string because a row may hold a NUL, and `keys` is the complete list
// up to the break, so one key too many fails as well as one too few.
struct DecodeCase {
    const char* what;
    std::string bytes;
    std::vector<KeyPress> keys;
};

// Names the row in test output; without it GoogleTest would dump the bytes of the struct.
void PrintTo(const DecodeCase& row, std::ostream* out) {
    *out << row.what;
}

// Needs no state: each row gets its own script and decoder in decode_all.
class DecodesKeys : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodesKeys, AsThePcKeyboardSendsThem) {
    const DecodeCase& row = GetParam();
    EXPECT_EQ(decode_all(row.bytes), row.keys) << row.what;
}

// One LF straight after a CR belongs to that CR, and no more than one: CR LF LF is two Enters. LF
// CR is also two, because the pair counts in the other order only.
std::vector<DecodeCase> line_and_control_keys() {
    return {
        {"CR", "\r", {key(13)}},
        {"LF", "\n", {key(13)}},
        {"CR LF is one Enter", "\r\n", {key(13)}},
        {"LF CR is two", "\n\r", {key(13), key(13)}},
        {"CR CR", "\r\r", {key(13), key(13)}},
        {"CR LF LF", "\r\n\n", {key(13), key(13)}},
        {"DEL", "\x7f", {key(8)}},
        {"BS", "\b", {key(8)}},
        {"Ctrl-C", "\x03", {key(3)}},
        {"Tab", "\t", {key(9)}},
        {"Ctrl-G", "\x07", {key(7)}},
        {"NUL is Ctrl-@", std::string(1, '\0'), {extended(3)}},
        {"printable", "1.5e", {key('1'), key('.'), key('5'), key('e')}},
    };
}

// Several sequences may lead to one key: ESC [ H, ESC O H and ESC [ 1~ all give 71. An ESC that
// starts no sequence is key 27, and the byte behind it is decoded afresh, so ESC ESC [ A gives 27
// and then 72.
std::vector<DecodeCase> escape_sequences() {
    // A \x escape takes in every hex digit that follows. A new row with a digit or a letter from a
    // to f straight after \x1b must split its literal.
    return {
        {"ESC [ A", "\x1b[A", {extended(72)}},
        {"ESC [ B", "\x1b[B", {extended(80)}},
        {"ESC [ C", "\x1b[C", {extended(77)}},
        {"ESC [ D", "\x1b[D", {extended(75)}},
        {"ESC O A", "\x1bOA", {extended(72)}},
        {"ESC O B", "\x1bOB", {extended(80)}},
        {"ESC O C", "\x1bOC", {extended(77)}},
        {"ESC O D", "\x1bOD", {extended(75)}},
        {"ESC [ H", "\x1b[H", {extended(71)}},
        {"ESC O H", "\x1bOH", {extended(71)}},
        {"ESC [ 1~", "\x1b[1~", {extended(71)}},
        {"ESC [ F", "\x1b[F", {extended(79)}},
        {"ESC O F", "\x1bOF", {extended(79)}},
        {"ESC [ 4~", "\x1b[4~", {extended(79)}},
        {"ESC [ 2~", "\x1b[2~", {extended(82)}},
        {"ESC [ 3~", "\x1b[3~", {extended(83)}},
        {"ESC [ 5~", "\x1b[5~", {extended(73)}},
        {"ESC [ 6~", "\x1b[6~", {extended(81)}},
        {"ESC [ 1;5C", "\x1b[1;5C", {extended(116)}},
        {"ESC [ 1;5D", "\x1b[1;5D", {extended(115)}},
        {"ESC [ 1;5H", "\x1b[1;5H", {extended(119)}},
        {"ESC [ 1;5F", "\x1b[1;5F", {extended(117)}},
        {"ESC [ 6;5~", "\x1b[6;5~", {extended(118)}},
        {"ESC O P", "\x1bOP", {extended(59)}},
        {"ESC O Q", "\x1bOQ", {extended(60)}},
        {"ESC O R", "\x1bOR", {extended(61)}},
        {"ESC O S", "\x1bOS", {extended(62)}},
        {"ESC [ 15~", "\x1b[15~", {extended(63)}},
        {"ESC [ 17~", "\x1b[17~", {extended(64)}},
        {"ESC [ 18~", "\x1b[18~", {extended(65)}},
        {"ESC [ 19~", "\x1b[19~", {extended(66)}},
        {"ESC [ 20~", "\x1b[20~", {extended(67)}},
        {"ESC [ 21~", "\x1b[21~", {extended(68)}},
        {"Linux console F1", "\x1b[[A", {extended(59)}},
        {"ESC CR", "\x1b\r", {extended(28)}},
        {"ESC CR LF", "\x1b\r\n", {extended(28)}},
        {"ESC LF is Esc, then Enter", "\x1b\n", {key(27), key(13)}},
        {"ESC and a letter", "\x1bx", {key(27), key('x')}},
        {"ESC ESC", "\x1b\x1b[A", {key(27), extended(72)}},
        {"ESC at the end", "\x1b", {key(27)}},
    };
}

// Keys with a modifier, as xterm, tmux and rxvt send them.
std::vector<DecodeCase> modified_keys() {
    // The second xterm parameter is 1 plus Shift 1, Alt 2 and Ctrl 4, so 2 is Shift, 5 is Ctrl and
    // 6 is both. Shift alone gives the code of the plain key; Ctrl has codes for some keys, and
    // the other combinations give UNASSIGNED_KEY. rxvt puts the modifier in the last character: $
    // Shift, ^ Ctrl, @ both. In ESC [ 3 $ 5 the $ ends the sequence and 5 is a key; in ESC [ 1 ; $
    // q 5 it does not, and q ends it.
    return {
        {"xterm Shift-Up", "\x1b[1;2A", {extended(72)}},
        {"xterm Shift-Down", "\x1b[1;2B", {extended(80)}},
        {"xterm Shift-Right", "\x1b[1;2C", {extended(77)}},
        {"xterm Shift-Left", "\x1b[1;2D", {extended(75)}},
        {"xterm Shift-Home", "\x1b[1;2H", {extended(71)}},
        {"xterm Shift-End", "\x1b[1;2F", {extended(79)}},
        {"xterm Shift-Ins", "\x1b[2;2~", {extended(82)}},
        {"xterm Shift-Del", "\x1b[3;2~", {extended(83)}},
        {"xterm Shift-PgDn", "\x1b[6;2~", {extended(81)}},
        {"xterm Shift-F1", "\x1b[1;2P", {extended(59)}},
        {"xterm Shift-F5", "\x1b[15;2~", {extended(63)}},
        {"xterm no modifier", "\x1b[1;1D", {extended(75)}},
        {"xterm Ctrl-Home as ESC [ 7;5~", "\x1b[7;5~", {extended(119)}},
        {"xterm Ctrl-End as ESC [ 4;5~", "\x1b[4;5~", {extended(117)}},
        {"xterm Ctrl-Up", "\x1b[1;5A", {UNASSIGNED_KEY}},
        {"xterm Ctrl-Down", "\x1b[1;5B", {UNASSIGNED_KEY}},
        {"xterm Ctrl-PgUp", "\x1b[5;5~", {UNASSIGNED_KEY}},
        {"xterm Ctrl-Del", "\x1b[3;5~", {UNASSIGNED_KEY}},
        {"xterm Ctrl-F1", "\x1b[1;5P", {UNASSIGNED_KEY}},
        {"xterm Alt-Left", "\x1b[1;3D", {UNASSIGNED_KEY}},
        {"xterm Shift-Alt-Left", "\x1b[1;4D", {UNASSIGNED_KEY}},
        {"xterm Ctrl-Shift-Left", "\x1b[1;6D", {UNASSIGNED_KEY}},
        {"xterm Ctrl-Alt-End", "\x1b[1;7F", {UNASSIGNED_KEY}},
        {"xterm modifier on an unknown key", "\x1b[99;2~", {UNASSIGNED_KEY}},
        {"xterm modifier after a number other than 1", "\x1b[2;5D", {UNASSIGNED_KEY}},
        {"xterm modifier with a third parameter", "\x1b[1;5;1D", {UNASSIGNED_KEY}},
        {"xterm empty modifier", "\x1b[1;D", {UNASSIGNED_KEY}},
        {"rxvt Shift-Up", "\x1b[a", {extended(72)}},
        {"rxvt Shift-Down", "\x1b[b", {extended(80)}},
        {"rxvt Shift-Right", "\x1b[c", {extended(77)}},
        {"rxvt Shift-Left", "\x1b[d", {extended(75)}},
        {"rxvt Ctrl-Up", "\x1bOa", {UNASSIGNED_KEY}},
        {"rxvt Ctrl-Down", "\x1bOb", {UNASSIGNED_KEY}},
        {"rxvt Ctrl-Right", "\x1bOc", {extended(116)}},
        {"rxvt Ctrl-Left", "\x1bOd", {extended(115)}},
        {"rxvt Ctrl-Home", "\x1b[7^", {extended(119)}},
        {"rxvt Ctrl-End", "\x1b[8^", {extended(117)}},
        {"rxvt Ctrl-PgDn", "\x1b[6^", {extended(118)}},
        {"rxvt Ctrl-Ins", "\x1b[2^", {UNASSIGNED_KEY}},
        {"rxvt Shift-Home", "\x1b[7$", {extended(71)}},
        {"rxvt Shift-End", "\x1b[8$", {extended(79)}},
        {"rxvt Shift-Del", "\x1b[3$", {extended(83)}},
        {"rxvt Shift-F1", "\x1b[11$", {extended(59)}},
        {"rxvt Ctrl-Shift-Home", "\x1b[7@", {UNASSIGNED_KEY}},
        {"rxvt Shift-Del, then a digit", "\x1b[3$5", {extended(83), key('5')}},
        {"rxvt Shift on an unknown key", "\x1b[99$x", {UNASSIGNED_KEY, key('x')}},
        {"$ after a parameter is no end", "\x1b[1;$q5", {UNASSIGNED_KEY, key('5')}},
    };
}

// A terminal sends CR for Enter: LF is a key of its own there.
TEST(KeyDecoder, OnATerminalLineFeedIsCtrlJ) {
    // The LF after a CR is not swallowed here, nor the one after ESC CR two lines down.
    EXPECT_EQ(decode_all("\r\n", true), (std::vector<KeyPress>{key(13), key(10)}));
    EXPECT_EQ(decode_all("\n", true), (std::vector<KeyPress>{key(10)}));
    EXPECT_EQ(decode_all("\x1b\r\n", true), (std::vector<KeyPress>{extended(28), key(10)}));
    EXPECT_EQ(decode_all("1\r", true), (std::vector<KeyPress>{key('1'), key(13)}));
}

// An unknown sequence gives one UNASSIGNED_KEY and is read to its final byte, so that its tail is
// not taken for typed text. A CR or ESC inside it breaks it off without being lost: ESC [ 1 ESC [
// B gives the unassigned key and then 80.
std::vector<DecodeCase> unknown_sequences() {
    return {
        {"unknown CSI", "\x1b[99~a", {UNASSIGNED_KEY, key('a')}},
        {"CSI with parameters", "\x1b[1;2X5", {UNASSIGNED_KEY, key('5')}},
        {"CSI with intermediates", "\x1b[ q\r", {UNASSIGNED_KEY, key(13)}},
        {"overlong CSI", "\x1b[12;34;56;78;90Rx", {UNASSIGNED_KEY, key('x')}},
        {"unknown SS3", "\x1bOZz", {UNASSIGNED_KEY, key('z')}},
        {"CSI broken off by CR", "\x1b[1\r", {UNASSIGNED_KEY, key(13)}},
        {"CSI broken off by ESC", "\x1b[1\x1b[B", {UNASSIGNED_KEY, extended(80)}},
        {"CSI cut by the end", "\x1b[", {UNASSIGNED_KEY}},
        {"SS3 cut by the end", "\x1bO", {UNASSIGNED_KEY}},
    };
}

// A character outside the set gives one UNASSIGNED_KEY, however many bytes it has. C0 can lead no
// character, so C0 A9 counts as two bad bytes, while E0 82 A9 is taken as one. E9 announces two
// more bytes, but the CR behind it does not continue it and stays a key.
std::vector<DecodeCase> utf8_characters() {
    return {
        {"é", "\xc3\xa9", {key(130)}},
        {"Ç", "\xc3\x87", {key(128)}},
        {"α", "\xce\xb1", {key(224)}},
        {"█", "\xe2\x96\x88", {key(219)}},
        {"no-break space", "\xc2\xa0", {key(255)}},
        {"é between letters", "a\xc3\xa9z", {key('a'), key(130), key('z')}},
        {"€ is not in the set", "\xe2\x82\xac", {UNASSIGNED_KEY}},
        {"☺ is a control glyph", "\xe2\x98\xba", {UNASSIGNED_KEY}},
        {"⌂ is a control glyph", "\xe2\x8c\x82", {UNASSIGNED_KEY}},
        {"four-byte character", "\xf0\x9f\x98\x80", {UNASSIGNED_KEY}},
        {"Latin-1 é", "\xe9\r", {UNASSIGNED_KEY, key(13)}},
        {"stray continuation", "\x80", {UNASSIGNED_KEY}},
        {"invalid lead", "\xff", {UNASSIGNED_KEY}},
        {"overlong two bytes", "\xc0\xa9", {UNASSIGNED_KEY, UNASSIGNED_KEY}},
        {"overlong three bytes", "\xe0\x82\xa9", {UNASSIGNED_KEY}},
        {"surrogate", "\xed\xa0\x80", {UNASSIGNED_KEY}},
        {"cut by the end", "\xc3", {UNASSIGNED_KEY}},
    };
}

// Rows reach the test only through these lines, so a new table needs one of its own. ValuesIn
// copies the rows, and the temporary vector may go.
INSTANTIATE_TEST_SUITE_P(LineAndControlKeys, DecodesKeys,
                         ::testing::ValuesIn(line_and_control_keys()));
INSTANTIATE_TEST_SUITE_P(EscapeSequences, DecodesKeys, ::testing::ValuesIn(escape_sequences()));
INSTANTIATE_TEST_SUITE_P(ModifiedKeys, DecodesKeys, ::testing::ValuesIn(modified_keys()));
INSTANTIATE_TEST_SUITE_P(UnknownSequences, DecodesKeys, ::testing::ValuesIn(unknown_sequences()));
INSTANTIATE_TEST_SUITE_P(Utf8Characters, DecodesKeys, ::testing::ValuesIn(utf8_characters()));

TEST(KeyDecoder, EndOfInputIsABreakAtEveryLaterCall) {
    auto script = std::make_shared<ScriptedSource>();
    script->items = bytes_of("a");
    KeyDecoder decoder = decoder_over(script, WAIT_FOREVER);
    EXPECT_EQ(next_key(decoder, WAIT_FOREVER).key, key('a'));
    // Polling and waiting take turns: the end must neither turn into `none` nor depend on the
    // wait.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(next_key(decoder, 0).kind, KeyEvent::Kind::break_request);
        EXPECT_EQ(next_key(decoder, WAIT_FOREVER).kind, KeyEvent::Kind::break_request);
    }
    EXPECT_EQ(script->next, 1u);
}

TEST(KeyDecoder, LoneEscapeIsDecidedByTheSequenceTimeout) {
    auto script = std::make_shared<ScriptedSource>();
    script->items = bytes_of("\x1b");
    // The timeout settles that ESC stood alone, so the '[' after it is a key and no longer the
    // start of a sequence.
    script->items.push_back(TIMEOUT);
    script->items.push_back(ByteRead{ByteRead::Kind::byte, '['});
    KeyDecoder decoder = decoder_over(script, 25);
    EXPECT_EQ(next_key(decoder, WAIT_FOREVER).key, key(27));
    EXPECT_EQ(next_key(decoder, WAIT_FOREVER).key, key('['));
    // The first byte of a key is awaited as the caller asked, the byte after ESC for the 25 of the
    // decoder, and the next key as the caller asked again.
    EXPECT_EQ(script->waits, (std::vector<int>{WAIT_FOREVER, 25, WAIT_FOREVER}));
}

TEST(KeyDecoder, PollReturnsNothingWhenNoByteIsThere) {
    auto script = std::make_shared<ScriptedSource>();
    script->items = {TIMEOUT, ByteRead{ByteRead::Kind::byte, 'q'}};
    KeyDecoder decoder = decoder_over(script, 25);
    // `none` is no break: the next call asks the source again and gets the 'q'.
    EXPECT_EQ(next_key(decoder, 0).kind, KeyEvent::Kind::none);
    EXPECT_EQ(next_key(decoder, 0).key, key('q'));
    // The caller's 0 is passed on as it is; the 25 play no part while no sequence has begun.
    EXPECT_EQ(script->waits, (std::vector<int>{0, 0}));
}

TEST(KeyDecoder, LineFeedLateAfterCarriageReturnIsStillPartOfEnter) {
    auto script = std::make_shared<ScriptedSource>();
    script->items = bytes_of("\r");
    script->items.push_back(TIMEOUT);
    for (ByteRead byte : bytes_of("\na")) script->items.push_back(byte);
    KeyDecoder decoder = decoder_over(script, 25);
    EXPECT_EQ(next_key(decoder, 0).key, key(13));
    // Enter was given at once, without waiting for an LF. That a CR came last must outlive this
    // empty poll, or the LF would become a second Enter.
    EXPECT_EQ(next_key(decoder, 0).kind, KeyEvent::Kind::none);
    EXPECT_EQ(next_key(decoder, 0).key, key('a'));
}

}  // namespace
}  // namespace acbus
