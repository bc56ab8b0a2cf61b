// Every Single, on every core: its decimal digits against the exact product
// with the power of ten, its free-format text against the text worked out
// from its digits and read back against the Single nearest to the text's
// decimal, and its "###.#" field against the field worked out from its
// digits. Prints what it counted and how long it took;
// exits with 1 when anything failed.
//
//   acbus_sweep                 every value
//   acbus_sweep FIRST LAST      only the binary exponents FIRST to LAST (a trial run)

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/runtime_error.h"
#include "numbers/parse_number.h"
#include "print/decimal_digits.h"
#include "print/free_format.h"
#include "print/numeric_field.h"
#include "sweep/exact_reference.h"
#include "sweep/expected_text.h"

namespace acbus::sweep {
namespace {

// Where parse_number's decimal scaling is exact: |x| up to 10 takes one
// rounding, so the read value must be the nearest.
constexpr int EXACT_SCALING_LIMIT = 10;
constexpr std::size_t EXAMPLES_KEPT = 8;

struct Tally {
    std::uint64_t values = 0;
    std::uint64_t digits_off_by_one = 0;  // N one away from the exactly rounded product
    std::uint64_t digits_wrong = 0;       // not 8 or 9 digits, wrong power, or off by more
    std::uint64_t text_wrong = 0;         // over 13 characters, or not the expected text
    std::uint64_t read_nearest_near = 0;  // |x| ≤ 10: the nearest Single, as required
    std::uint64_t read_nearest_far = 0;   // |x| > 10: the nearest Single
    std::uint64_t read_one_step_far = 0;  // |x| > 10: a neighbour of the nearest
    std::uint64_t read_overflow = 0;      // the decimal rounds to 2^127 or more: "Overflow"
    std::uint64_t read_wrong = 0;         // any other result, or not read to the end
    std::uint64_t field_plain = 0;        // five characters
    std::uint64_t field_in_full = 0;      // "%" and the value in full
    std::uint64_t field_exponent = 0;     // "%" and the exponent form
    std::uint64_t field_wrong = 0;        // not the expected text
    std::vector<std::string> examples;

    void add(const Tally& t) {
        values += t.values;
        digits_off_by_one += t.digits_off_by_one;
        digits_wrong += t.digits_wrong;
        text_wrong += t.text_wrong;
        read_nearest_near += t.read_nearest_near;
        read_nearest_far += t.read_nearest_far;
        read_one_step_far += t.read_one_step_far;
        read_overflow += t.read_overflow;
        read_wrong += t.read_wrong;
        field_plain += t.field_plain;
        field_in_full += t.field_in_full;
        field_exponent += t.field_exponent;
        field_wrong += t.field_wrong;
        for (const std::string& e : t.examples) {
            if (examples.size() < EXAMPLES_KEPT) examples.push_back(e);
        }
    }
    std::uint64_t failures() const { return digits_wrong + text_wrong + read_wrong + field_wrong; }
};

void note(Tally& tally, Single v, const std::string& what) {
    if (tally.examples.size() >= EXAMPLES_KEPT) return;
    char head[80];
    std::snprintf(head, sizeof head, "%c m=%06X E=%d: ", v.negative() ? '-' : '+',
                  static_cast<unsigned>(v.significand()), v.exponent());
    tally.examples.push_back(head + what);
}

// The digits, returning N and its exponent for the field check.
void check_digits(Single v, int expected_power, Tally& tally, std::uint64_t& n, int& x) {
    const PackedDigits d = packed_decimal_digits(v);
    n = d.digits;
    x = d.exponent;
    if (is_zero(v)) {
        if (d.sign != ' ' || d.digits != 0 || d.count != 1 || d.exponent != 0) {
            ++tally.digits_wrong;
            note(tally, v, "digits of zero");
        }
        return;
    }
    const std::uint64_t exact = scaled_to_integer(v, expected_power);
    const std::uint64_t gap = n > exact ? n - exact : exact - n;
    // 8 or 9 digits, and as many as the count says.
    const bool shape = n >= 10'000'000 && n < 1'000'000'000 &&
                       d.count == (n >= 100'000'000 ? 9 : 8) &&
                       d.sign == (v.negative() ? '-' : ' ') && d.exponent == -expected_power;
    if (!shape || gap > 1) {
        ++tally.digits_wrong;
        note(tally, v,
             "digits " + std::to_string(n) + " (" + std::to_string(d.count) + ") E" +
                 std::to_string(d.exponent) + ", exact " + std::to_string(exact) + " E" +
                 std::to_string(-expected_power));
    } else if (gap == 1) {
        ++tally.digits_off_by_one;
    }
}

void check_read_back(Single v, std::uint64_t n, int x, Tally& tally) {
    const std::string text = free_format(v);
    const std::optional<WrittenDecimal> written = read_written_decimal(text);
    if (text.size() > 13 || !written || !(expected_free_format(v.negative(), n, x) == text)) {
        ++tally.text_wrong;
        note(tally, v, "free format \"" + text + "\"");
        return;
    }
    const std::int64_t nearest =
        nearest_single_order(written->negative, written->digits, written->exponent);
    std::int64_t read;
    try {
        const ParsedNumber parsed = parse_number(text);
        read = parsed.end == text.size() ? single_order(parsed.value) : OVERFLOW_ORDER + 2;
    } catch (const RuntimeError& error) {
        read = error.code() == ERROR_OVERFLOW
                   ? (written->negative ? -OVERFLOW_ORDER : OVERFLOW_ORDER)
                   : OVERFLOW_ORDER + 2;
    }
    const bool near = std::abs(written->exponent) <= EXACT_SCALING_LIMIT;
    const std::int64_t gap = std::abs(read - nearest);
    if (gap == 0 && std::abs(nearest) == OVERFLOW_ORDER) {
        ++tally.read_overflow;
    } else if (gap == 0) {
        ++(near ? tally.read_nearest_near : tally.read_nearest_far);
    } else if (gap == 1 && !near) {
        ++tally.read_one_step_far;
    } else {
        ++tally.read_wrong;
        note(tally, v,
             "\"" + text + "\" read " + std::to_string(read) + ", nearest " +
                 std::to_string(nearest));
    }
}

void check_field(Single v, NumericField field, std::uint64_t n, int x, Tally& tally) {
    const std::string text = format_field(v, field);
    const ShortText expected = expected_value_field(v.negative(), n, x);
    if (!(expected == text)) {
        ++tally.field_wrong;
        note(tally, v, "field \"" + text + "\", expected \"" + std::string(expected.view()) + "\"");
    } else if (text[0] != '%') {
        ++tally.field_plain;
    } else {
        ++(text.find('E') == std::string::npos ? tally.field_in_full : tally.field_exponent);
    }
}

void check_value(Single v, int expected_power, NumericField field, Tally& tally) {
    std::uint64_t n = 0;
    int x = 0;
    ++tally.values;
    check_digits(v, expected_power, tally, n, x);
    check_read_back(v, n, x, tally);
    check_field(v, field, n, x, tally);
}

// One sign and one binary exponent: 2^23 values.
Tally sweep_exponent(bool negative, int exponent, NumericField field) {
    Tally tally;
    const int power = decimal_power_for(exponent);
    for (std::uint32_t m = SIGNIFICAND_LEAD; m < 2 * SIGNIFICAND_LEAD; ++m) {
        check_value({negative, m, exponent}, power, field, tally);
    }
    return tally;
}

void print_tally(const Tally& t, unsigned threads, double seconds) {
    std::printf("values                          %llu\n",
                static_cast<unsigned long long>(t.values));
    const auto line = [](const char* what, std::uint64_t n) {
        std::printf("  %-48s %llu\n", what, static_cast<unsigned long long>(n));
    };
    std::printf("packed_decimal_digits: 8 or 9 digits, N within one of v x 10^p exactly rounded\n");
    line("N one away from the exact product", t.digits_off_by_one);
    line("failures", t.digits_wrong);
    std::printf("free_format: at most 13 characters, as worked out from the digits; read back\n");
    line("|exponent| <= 10: the nearest Single", t.read_nearest_near);
    line("|exponent| > 10: the nearest Single", t.read_nearest_far);
    line("|exponent| > 10: one step from the nearest", t.read_one_step_far);
    line("decimal at 2^127 or beyond: Overflow", t.read_overflow);
    line("failures (text or value)", t.text_wrong + t.read_wrong);
    std::printf("format_field with \"###.#\"\n");
    line("five characters", t.field_plain);
    line("\"%\" and the value in full", t.field_in_full);
    line("\"%\" and the exponent form", t.field_exponent);
    line("failures", t.field_wrong);
    for (const std::string& e : t.examples) std::printf("  failed: %s\n", e.c_str());
    std::printf("time %.1f s on %u threads\n", seconds, threads);
}

}  // namespace
}  // namespace acbus::sweep

int main(int argc, char** argv) {
    using namespace acbus;
    using namespace acbus::sweep;
    int first = SINGLE_MIN_EXPONENT;
    int last = SINGLE_MAX_EXPONENT;
    if (argc == 3) {
        first = std::max(first, std::atoi(argv[1]));
        last = std::min(last, std::atoi(argv[2]));
    }
    const bool whole = first == SINGLE_MIN_EXPONENT && last == SINGLE_MAX_EXPONENT;
    std::printf("sweep of %s: binary exponents %d to %d, both signs%s\n",
                whole ? "every Single" : "a trial range", first, last, whole ? ", and zero" : "");
    std::fflush(stdout);

    const NumericField field = read_format(VALUE_FORMAT).field;
    const auto start = std::chrono::steady_clock::now();
    const int jobs = 2 * (last - first + 1);
    std::atomic<int> next{0};
    std::mutex merge;
    Tally total;
    if (whole) check_value(SINGLE_ZERO, 0, field, total);
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < threads; ++i) {
        workers.emplace_back([&] {
            Tally mine;
            for (int job = next++; job < jobs; job = next++) {
                mine.add(sweep_exponent(job % 2 == 1, first + job / 2, field));
            }
            const std::lock_guard<std::mutex> lock(merge);
            total.add(mine);
        });
    }
    for (std::thread& w : workers) w.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    print_tally(total, threads, seconds);
    return total.failures() == 0 ? 0 : 1;
}
