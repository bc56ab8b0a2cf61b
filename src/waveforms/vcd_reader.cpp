/*
 * Reads a VCD text in two passes over one stream: first the definitions up to $enddefinitions,
 * then the times and value changes. declare turns each new variable into one channel per bit and
 * records its identifier code; the second loop looks codes up through variable_coded and sends
 * levels to the sink. Views from next_word may be moved by the next call, so words needed longer
 * are copied first. Input that breaks the format is thrown as CaptureUnreadable.
 */
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "waveforms/capture_error.h"
#include "waveforms/capture_readers.h"

namespace acbus {
namespace {

constexpr std::size_t MOST_CHANNELS = 4096;

// One declared variable: its bits are channels `first` ... `first` +
// `width` − 1, the most significant first in a vector's value.
struct Variable {
    int first = 0;
    int width = 1;
};

// by_code holds all declared codes and also shows repeats. single_char is a shortcut for codes of
// one ASCII character, where 0 means not declared, hence its indices count from 1. declare must
// keep the three containers in step.
struct Definitions {
    CaptureHeader header;
    std::unordered_map<std::string, Variable> by_code;
    std::array<int, 128> single_char{};  // 1 + index into variables, by the one-character code
    std::vector<Variable> variables;
};

std::string line_of(const ByteStream& stream) {
    return "line " + std::to_string(stream.line_number() + 1);
}

// The words up to $end, joined by blanks. The keyword is a copy: the words
// after it may move the buffer it was read from.
std::string words_to_end(ByteStream& stream, const std::string& keyword) {
    std::string text;
    for (;;) {
        const std::string_view word = stream.next_word();
        if (word.empty()) throw CaptureUnreadable{keyword + " without $end before the end"};
        if (word == "$end") return text;
        // Reading goes on to $end even when the text is full, for the stream must stand after it.
        // Only the storing stops, once 4096 characters are reached.
        if (text.size() < 4096) {
            if (!text.empty()) text += ' ';
            text += word;
        }
    }
}

// Works out the power of ten that one time unit is in ns, and puts it above or below the line so
// that both parts stay whole. "100 ps" gives 2 − 3 = −1, so 1/10 ns; "10 us" gives 1 + 3 = 4, so
// 10000 ns.
TimeBase timescale_of(const std::string& text) {
    std::string compact;
    for (char c : text)
        if (c != ' ') compact += c;
    int exponent = 0;
    std::size_t digits = 0;
    // The longest number is tried first, since "100" also starts with "10" and with "1". A text
    // such as "1000ns" leaves "0ns" as its unit, which matches nothing and is refused.
    if (compact.starts_with("100")) {
        exponent = 2;
        digits = 3;
    } else if (compact.starts_with("10")) {
        exponent = 1;
        digits = 2;
    } else if (compact.starts_with("1")) {
        digits = 1;
    } else {
        throw CaptureUnreadable{"$timescale \"" + text + "\" is not 1, 10 or 100 of s ... fs"};
    }
    const std::string unit = compact.substr(digits);
    static constexpr std::pair<std::string_view, int> UNITS[] = {{"s", 9},  {"ms", 6},  {"us", 3},
                                                                 {"ns", 0}, {"ps", -3}, {"fs", -6}};
    for (auto [name, power] : UNITS)
        if (unit == name) {
            exponent += power;
            TimeBase base;
            for (int i = 0; i < exponent; ++i) base.ns_numerator *= 10;
            for (int i = 0; i < -exponent; ++i) base.ns_denominator *= 10;
            return base;
        }
    throw CaptureUnreadable{"$timescale \"" + text + "\" is not 1, 10 or 100 of s ... fs"};
}

// $var TYPE SIZE CODE REFERENCE [RANGE] $end
void declare(ByteStream& stream, Definitions& definitions) {
    std::vector<std::string> words;
    for (;;) {
        const std::string_view word = stream.next_word();
        if (word.empty()) throw CaptureUnreadable{"$var without $end before the end"};
        if (word == "$end") break;
        // Words past the eighth are read but not kept, which bounds the memory a $var can take.
        if (words.size() < 8) words.emplace_back(word);
    }
    if (words.size() < 4) throw CaptureUnreadable{line_of(stream) + ": a $var without its name"};
    int width = 0;
    // The end pointer must reach the end of the word, so that "8x" is not taken as 8.
    const auto [end, error] =
        std::from_chars(words[1].data(), words[1].data() + words[1].size(), width);
    if (error != std::errc() || end != words[1].data() + words[1].size() || width < 1 ||
        width > 1024)
        throw CaptureUnreadable{line_of(stream) + ": a $var of size \"" + words[1] + "\""};
    const std::string& code = words[2];
    // The first declaration stands, and no second set of channels is made for the same signal.
    if (definitions.by_code.count(code)) return;  // the same variable seen from another scope
    std::string reference = words[3];
    std::string range = words.size() > 4 ? words[4] : "";
    // The range may be a word of its own or be joined to the name: "data[7:0]" is split into
    // "data" and "[7:0]".
    if (const std::size_t bracket = reference.find('['); bracket != std::string::npos) {
        range = reference.substr(bracket);
        reference.resize(bracket);
    }
    // Checked before the names are added, so the list does not pass the limit.
    if (definitions.header.channel_names.size() + width > MOST_CHANNELS)
        throw CaptureUnreadable{"more than " + std::to_string(MOST_CHANNELS) + " channels"};
    // The bits from the most significant: [15:0] names them 15 down to 0.
    int left = width - 1;
    int right = 0;
    if (range.starts_with('[')) {
        int a = 0;
        int b = 0;
        // The range is used only if it spans exactly the declared width: [15:8] with size 8 names
        // the bits 15 down to 8. Otherwise the numbering from width − 1 down to 0 stays.
        if (std::sscanf(range.c_str(), "[%d:%d]", &a, &b) == 2 && std::abs(a - b) + 1 == width) {
            left = a;
            right = b;
        } else if (width == 1 && std::sscanf(range.c_str(), "[%d]", &a) == 1) {
            left = right = a;
        }
    }
    const Variable variable{static_cast<int>(definitions.header.channel_names.size()), width};
    for (int k = 0; k < width; ++k) {
        // A rising range such as [0:7] counts up, a falling one down; the bit written first gets
        // the lowest channel either way.
        const int index = left > right ? left - k : left + k;
        definitions.header.channel_names.push_back(
            width == 1 && range.empty() ? reference : reference + std::to_string(index));
    }
    // The variable's position equals its 1-based slot only after the push_back, which is why
    // single_char is set last.
    definitions.by_code.emplace(code, variable);
    definitions.variables.push_back(variable);
    if (code.size() == 1 && static_cast<unsigned char>(code[0]) < 128)
        definitions.single_char[static_cast<unsigned char>(code[0])] =
            static_cast<int>(definitions.variables.size());
}

// Finds a variable by its code, through the array for one ASCII character and the map for the
// rest. An empty code, as after the last word of the stream, is not declared and throws. The
// reference points into definitions, which must not gain variables while it is in use.
const Variable& variable_coded(const Definitions& definitions, std::string_view code,
                               const ByteStream& stream) {
    if (code.size() == 1 && static_cast<unsigned char>(code[0]) < 128) {
        const int slot = definitions.single_char[static_cast<unsigned char>(code[0])];
        if (slot > 0) return definitions.variables[slot - 1];
    } else if (auto found = definitions.by_code.find(std::string(code));
               found != definitions.by_code.end()) {
        return found->second;
    }
    throw CaptureUnreadable{line_of(stream) + ": the identifier \"" + std::string(code) +
                            "\" is not declared by a $var"};
}

// Folds the upper-case letters and returns 0 for what is not a level. read_vcd relies on that 0
// both to tell a scalar change from other words and to refuse a bad bit in a vector.
char level_of(char c) {
    switch (c) {
        case '0':
        case '1':
            return c;
        case 'x':
        case 'X':
            return 'x';
        case 'z':
        case 'Z':
            return 'z';
        default:
            return 0;
    }
}

}  // namespace

void read_vcd(ByteStream& stream, ChangeSink& sink) {
    Definitions definitions;
    // One ns per time unit holds where no $timescale is given.
    definitions.header.base = TimeBase{1, 1};
    for (;;) {
        const std::string_view word = stream.next_word();
        if (word.empty()) throw CaptureUnreadable{"the definitions end without $enddefinitions"};
        if (word == "$var") {
            declare(stream, definitions);
        } else if (word == "$timescale") {
            definitions.header.base = timescale_of(words_to_end(stream, std::string(word)));
        } else if (word == "$enddefinitions") {
            words_to_end(stream, std::string(word));
            break;
        } else if (word.starts_with('$')) {
            // Other sections, $scope among them, are skipped whole, so equal names from different
            // scopes are not told apart.
            words_to_end(stream, std::string(word));
        } else {
            throw CaptureUnreadable{line_of(stream) + ": \"" + std::string(word.substr(0, 40)) +
                                    "\" in the definitions"};
        }
    }
    if (definitions.header.channel_names.empty())
        throw CaptureUnreadable{"no $var declares a channel"};
    definitions.header.step_known = true;
    // The finest step the times can show is one unit of the timescale.
    definitions.header.step = {definitions.header.base.ns_numerator,
                               definitions.header.base.ns_denominator};
    sink.start(definitions.header);
    std::int64_t time = 0;
    for (;;) {
        const std::string_view word = stream.next_word();
        if (word.empty()) break;
        const char first = word[0];
        if (first == '#') {
            std::int64_t next = 0;
            const auto [end, error] =
                std::from_chars(word.data() + 1, word.data() + word.size(), next);
            if (error != std::errc() || end != word.data() + word.size() || next < 0)
                throw CaptureUnreadable{line_of(stream) + ": \"" + std::string(word.substr(0, 40)) +
                                        "\" is not a time"};
            // An equal time is allowed and just adds changes to the same moment.
            if (next < time)
                throw CaptureUnreadable{line_of(stream) + ": the time " + std::to_string(next) +
                                        " goes back from " + std::to_string(time)};
            time = next;
        } else if (const char level = level_of(first); level != 0) {
            // The level and the code share one word: "1!" sets the variable with code "!" to 1. If
            // that variable has several bits, all of them take the level.
            const Variable& variable = variable_coded(definitions, word.substr(1), stream);
            for (int k = 0; k < variable.width; ++k) sink.change(time, variable.first + k, level);
        } else if (first == 'b' || first == 'B') {
            // The next word may move the buffer that this one lies in.
            const std::string bits(word.substr(1));
            const Variable& variable = variable_coded(definitions, stream.next_word(), stream);
            if (bits.empty() || bits.size() > static_cast<std::size_t>(variable.width))
                throw CaptureUnreadable{line_of(stream) + ": a vector value \"" +
                                        std::string(bits.substr(0, 40)) + "\" of the wrong width"};
            // A shorter value is extended on the left: with 0 after a 1 or 0,
            // else with its own leftmost x or z.
            const char lead = level_of(bits[0]) == '1' ? '0' : level_of(bits[0]);
            // For width 4, "b10" has pad 2 and lead 0 and becomes 0010, while "bx1" becomes xxx1.
            const int pad = variable.width - static_cast<int>(bits.size());
            for (int k = 0; k < variable.width; ++k) {
                // Bits are checked as they are sent, so those before a bad character have already
                // reached the sink when this throws.
                const char bit = k < pad ? lead : level_of(bits[k - pad]);
                if (bit == 0)
                    throw CaptureUnreadable{line_of(stream) + ": \"" +
                                            std::string(bits.substr(0, 40)) +
                                            "\" is not a vector value"};
                sink.change(time, variable.first + k, bit);
            }
        } else if (first == 'r' || first == 'R') {
            variable_coded(definitions, stream.next_word(), stream);  // a real: no level
        } else if (word == "$comment") {
            // The words of a comment could look like changes, so they are skipped here. The $dump
            // keywords and their $end are merely passed over, because the values between them are
            // ordinary changes.
            words_to_end(stream, std::string(word));
        } else if (word == "$dumpvars" || word == "$dumpall" || word == "$dumpon" ||
                   word == "$dumpoff" || word == "$end") {
        } else {
            throw CaptureUnreadable{line_of(stream) + ": \"" + std::string(word.substr(0, 40)) +
                                    "\" is not a time or a value change"};
        }
    }
    // The capture ends at the last time given, or at 0 if there was none.
    sink.finish(time, 0);
}

}  // namespace acbus
