// The conversion of a typed entry: any text either reads as one well-formed
// Single or raises "Overflow", never another error; accept_entry takes a text
// exactly when parse_number reads all of it, and gives the same value; and a
// plain decimal whose digits stay below 2^24 and whose power of ten is at
// most 10 in magnitude reads as the Single nearest to it.

#include <cstdlib>

#include "console/runtime_error.h"
#include "fuzz/fuzz_check.h"
#include "numbers/parse_number.h"
#include "sweep/exact_reference.h"

namespace {

struct PlainDecimal {
    bool negative = false;
    std::uint64_t digits = 0;
    int exponent = 0;
};

// A sign, digits with at most one point, and "E" or "D" with up to three
// exponent digits, nothing else (no blanks): the texts whose value is plain to
// see. Digits beyond 2^24 give nullopt, as they take the wide path.
std::optional<PlainDecimal> plain_decimal(std::string_view text) {
    PlainDecimal d;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) d.negative = text[i++] == '-';
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            d.digits = d.digits * 10 + static_cast<std::uint64_t>(c - '0');
            if (d.digits >= (1u << 24)) return std::nullopt;
            if (point) --d.exponent;
        } else {
            break;
        }
    }
    if (i < text.size() && (text[i] == 'E' || text[i] == 'D')) {
        ++i;
        bool minus = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) minus = text[i++] == '-';
        int power = 0;
        const std::size_t first = i;
        for (; i < text.size() && i - first < 3 && text[i] >= '0' && text[i] <= '9'; ++i)
            power = power * 10 + (text[i] - '0');
        d.exponent += minus ? -power : power;
    }
    if (i != text.size()) return std::nullopt;
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace acbus;
    const std::string_view text = fuzz::as_text(data, size);
    std::optional<ParsedNumber> parsed;
    try {
        parsed = parse_number(text);
    } catch (const RuntimeError& error) {
        fuzz::require(error.code() == ERROR_OVERFLOW, "parse_number raises only Overflow");
    }
    std::optional<Single> accepted;
    bool overflowed = false;
    try {
        accepted = accept_entry(text);
    } catch (const RuntimeError& error) {
        fuzz::require(error.code() == ERROR_OVERFLOW, "accept_entry raises only Overflow");
        overflowed = true;
    }
    fuzz::require(overflowed == !parsed, "accept_entry overflows exactly when parse_number does");
    if (!parsed) return 0;
    fuzz::require(parsed->end <= text.size(), "the end lies within the text");
    fuzz::require(fuzz::well_formed(parsed->value), "the value is a well-formed Single");
    fuzz::require(accepted.has_value() == (parsed->end == text.size()),
                  "an entry is accepted exactly when all of it is read");
    if (accepted) fuzz::require(*accepted == parsed->value, "the accepted value is the one read");
    if (const std::optional<PlainDecimal> d = plain_decimal(text);
        d && std::abs(d->exponent) <= 10) {
        fuzz::require(sweep::single_order(parsed->value) ==
                          sweep::nearest_single_order(
                              d->negative, static_cast<std::uint32_t>(d->digits), d->exponent),
                      "a plain decimal within ten powers of ten reads as the nearest Single");
    }
    // A number reads the same with anything after it: the reading stops at
    // the first character that does not fit and looks no further.
    if (parsed->end < text.size() && parsed->end > 0) {
        try {
            const ParsedNumber head = parse_number(text.substr(0, parsed->end));
            fuzz::require(head.value == parsed->value, "the text up to the end reads the same");
        } catch (const RuntimeError&) {
            fuzz::require(false, "the text up to the end reads without overflow");
        }
    }
    return 0;
}
