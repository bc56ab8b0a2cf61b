// The conversion of a typed entry: any text either reads as one well-formed
// Single or raises "Overflow", never another error; accept_entry takes a text
// exactly when parse_number reads all of it, and gives the same value.

#include "console/runtime_error.h"
#include "fuzz/fuzz_check.h"
#include "numbers/parse_number.h"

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
