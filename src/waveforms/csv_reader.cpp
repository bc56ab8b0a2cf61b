/*
 * Reads a capture in csv form and passes it to a sink as level changes. read_csv first goes
 * through the comments for a sample rate and channel names, then takes the first other line as the
 * header, which settles the time base: femtoseconds with a time column, one tick per row without.
 * The sink gets start once, then changes in order of time, then finish with the end and the least
 * step between rows. A bad row throws CaptureUnreadable at once, so a sink may have received
 * changes without ever seeing finish.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "numbers/single.h"
#include "waveforms/capture_error.h"
#include "waveforms/capture_readers.h"
#include "waveforms/sample_rate.h"

namespace acbus {
namespace {

// Splits at each comma and strips spaces and quotes from both ends of a field. The result has at
// least one field, even for an empty line, so its first element may be read unchecked. The fields
// are views into the line and last no longer than its characters.
std::vector<std::string_view> fields_of(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = line.find(',', from);
        std::string_view field = line.substr(
            from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
        while (!field.empty() && (field.front() == ' ' || field.front() == '"'))
            field.remove_prefix(1);
        while (!field.empty() && (field.back() == ' ' || field.back() == '"'))
            field.remove_suffix(1);
        fields.push_back(field);
        if (comma == std::string_view::npos) return fields;
        from = comma + 1;
    }
}

// ASCII letters compare without regard to case, so "Time" and "TIME" are found as well.
bool same_text(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// What the header's first column is.
enum class TimeColumn { none, seconds, nanoseconds };

// The whole name must match; a name that is not listed makes the first column an ordinary channel.
TimeColumn time_column_of(std::string_view name) {
    for (std::string_view seconds : {"time", "seconds", "time_s", "t"})
        if (same_text(name, seconds)) return TimeColumn::seconds;
    for (std::string_view ns : {"nanoseconds", "time_ns", "ns"})
        if (same_text(name, ns)) return TimeColumn::nanoseconds;
    return TimeColumn::none;
}

// A decimal, with an optional exponent, as a whole number of fs; none when
// it is not one, negative, or finer than 1 fs.
std::optional<std::int64_t> femtoseconds(std::string_view text, int power_of_unit) {
    // The digits are gathered without the point, whose position is kept apart, so the value stays
    // exact and never passes through floating point. "1.625e-7" in seconds gives digits 1625 and 3
    // decimals; the scale is -7 - 3 + 15 = 5, hence 162500000 fs.
    std::string digits;
    int point = -1;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (c == '.' && point < 0) {
            point = static_cast<int>(digits.size());
        } else {
            break;
        }
    }
    // Catches an empty text, a lone point and a leading sign, since a sign ends the loop above
    // before any digit.
    if (digits.empty()) return std::nullopt;
    int exponent = 0;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
        if (i == text.size()) return std::nullopt;
        for (; i < text.size(); ++i) {
            // The size is tested before each digit is added, which keeps the exponent near a
            // thousand at most: no overflow in int, and a bounded loop when scaling.
            if (text[i] < '0' || text[i] > '9' || exponent > 100) return std::nullopt;
            exponent = exponent * 10 + (text[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    // value = digits × 10^(exponent − decimals + power_of_unit) fs
    const int decimals = point < 0 ? 0 : static_cast<int>(digits.size()) - point;
    int scale = exponent - decimals + power_of_unit;
    // Trailing zeros finer than 1 fs carry nothing and are dropped: "1.5000000" in ns has scale
    // -1, loses one zero and becomes 1500000 fs.
    while (scale < 0 && !digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++scale;
    }
    // Digits finer than 1 fs remain. They are refused rather than rounded, except for zero, which
    // is exact at any scale.
    if (scale < 0) {
        bool zero = true;
        for (char c : digits) zero = zero && c == '0';
        if (!zero) return std::nullopt;
        return 0;
    }
    // Ten times a value that still fits in 63 bits can exceed 64 bits, so the wider type lets the
    // test after each step see the overflow instead of a wrapped number.
    UInt128 value = 0;
    for (char c : digits) {
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > INT64_MAX) return std::nullopt;
    }
    for (int k = 0; k < scale; ++k) {
        value *= 10;
        if (value > INT64_MAX) return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
}

std::string line_text(const ByteStream& stream) {
    return "line " + std::to_string(stream.line_number());
}

std::string shown(std::string_view line) {
    // Long lines are cut to 60 characters, to keep an error message readable.
    return "\"" + std::string(line.substr(0, 60)) + (line.size() > 60 ? "...\"" : "\"");
}

}  // namespace

void read_csv(ByteStream& stream, ChangeSink& sink) {
    std::string_view line;
    std::optional<SampleStep> sample_step;
    std::vector<std::string> comment_names;
    for (;;) {
        if (!stream.next_line(line)) throw CaptureUnreadable{"no header line"};
        if (line.empty()) continue;
        // A converter may put a line of its own metadata among the comments.
        if (line.starts_with("META samplerate:")) {
            // The 16 characters of the prefix are skipped. If several rates appear before the
            // header, the last one holds.
            sample_step = step_of_sample_rate(line.substr(16));
            if (!sample_step)
                throw CaptureUnreadable{line_text(stream) + ": the sample rate " + shown(line)};
            continue;
        }
        // The first line that is neither blank, metadata nor a comment ends the loop and stays in
        // `line` as the header.
        if (line[0] != ';' && line[0] != '#') break;
        // The comments of a logic analyser's export: its channels and rate.
        std::string_view comment = line.substr(1);
        while (!comment.empty() && comment.front() == ' ') comment.remove_prefix(1);
        if (comment.starts_with("Samplerate:")) {
            sample_step = step_of_sample_rate(comment.substr(11));
            if (!sample_step)
                throw CaptureUnreadable{line_text(stream) + ": the sample rate " + shown(comment)};
        } else if (comment.starts_with("Channels")) {
            // Names from several such comments are joined in order; one without a colon adds
            // nothing.
            const std::size_t colon = comment.find(':');
            if (colon != std::string_view::npos)
                for (std::string_view name : fields_of(comment.substr(colon + 1)))
                    comment_names.emplace_back(name);
        }
    }
    const std::vector<std::string_view> header = fields_of(line);
    const TimeColumn time_column = time_column_of(header[0]);
    CaptureHeader capture;
    // Without a time column, the first field is already a channel.
    const std::size_t first_channel = time_column == TimeColumn::none ? 0 : 1;
    bool unit_labels = true;
    for (std::size_t i = first_channel; i < header.size(); ++i) {
        capture.channel_names.emplace_back(header[i]);
        // Some exports label each column "logic" instead of naming it. The names from the comments
        // replace such labels, but only when their number matches the columns, as a name could
        // otherwise land on the wrong channel.
        unit_labels = unit_labels && header[i] == "logic";
    }
    if (unit_labels && comment_names.size() == capture.channel_names.size())
        capture.channel_names = comment_names;
    if (capture.channel_names.empty())
        throw CaptureUnreadable{"the header line " + shown(line) + " names no channel"};
    if (time_column == TimeColumn::none) {
        if (!sample_step)
            throw CaptureUnreadable{"the header line " + shown(line) +
                                    " has no time column (time, nanoseconds) and no sample rate "
                                    "comes before it"};
        // One tick is one sample, so the row number serves as the time and no rounding occurs
        // however odd the rate.
        capture.base = TimeBase{sample_step->ns_numerator, sample_step->ns_denominator};
        capture.step_known = true;
        capture.step = *sample_step;
    } else {
        capture.base = TimeBase{1, 1000000};  // 1 fs
        if (sample_step) {
            // A rate in the comments is still passed on when there are times, as the rows alone
            // may not show the sample's length.
            capture.step_known = true;
            capture.step = *sample_step;
        }
    }
    // The sink learns the channels and the time base before the first change, whose ticks and
    // channel index depend on them.
    sink.start(capture);
    const std::size_t fields = header.size();
    // The initial 0 is the null character, not the level '0', so the first row reports a change on
    // every channel and gives the sink its starting levels.
    std::vector<char> levels(capture.channel_names.size(), 0);
    std::int64_t row = 0;
    std::int64_t time = 0;
    std::int64_t least_step = 0;
    bool any_row = false;
    while (stream.next_line(line)) {
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        std::size_t count = 1;
        for (char c : line) count += c == ',';
        // Besides catching damaged rows, this guards the loop below: with the count equal, `from`
        // never starts a field beyond the end of the line.
        if (count != fields)
            throw CaptureUnreadable{line_text(stream) + " has " + std::to_string(count) +
                                    " fields, the header " + std::to_string(fields)};
        std::size_t from = 0;
        // Holds for a file without a time column; otherwise the first field replaces it before any
        // channel of the row is looked at.
        std::int64_t now = row;
        for (std::size_t field = 0; field < fields; ++field) {
            std::size_t comma = line.find(',', from);
            if (comma == std::string_view::npos) comma = line.size();
            std::string_view text = line.substr(from, comma - from);
            while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
            while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
            from = comma + 1;
            if (field < first_channel) {
                // The power turns the unit into fs: 15 for seconds, 6 for ns.
                const auto fs = femtoseconds(text, time_column == TimeColumn::seconds ? 15 : 6);
                if (!fs)
                    throw CaptureUnreadable{line_text(stream) + ": " + shown(text) +
                                            " is not a time (a decimal, at most to 1 fs)"};
                now = *fs;
                continue;
            }
            if (text.size() != 1 || (text[0] != '0' && text[0] != '1'))
                throw CaptureUnreadable{line_text(stream) + ": " + shown(text) + " is not 0 or 1"};
            char& level = levels[field - first_channel];
            if (level != text[0]) {
                level = text[0];
                // Tested before the change is passed on, so the sink never gets one that lies in
                // the past. The test after the row covers rows in which no level changed.
                if (any_row && now < time)
                    throw CaptureUnreadable{line_text(stream) + ": the time goes back"};
                sink.change(now, static_cast<int>(field - first_channel), level);
            }
        }
        if (any_row) {
            if (now < time) throw CaptureUnreadable{line_text(stream) + ": the time goes back"};
            const std::int64_t step = now - time;
            // Rows with equal times are allowed but do not count as a step. The least step stays 0
            // if the time never advances, as in a file of one row.
            if (step > 0 && (least_step == 0 || step < least_step)) least_step = step;
        }
        time = now;
        any_row = true;
        // Only data rows advance the number; blank lines and comments between them take no time.
        ++row;
    }
    if (!any_row) throw CaptureUnreadable{"no row after the header line"};
    // Without a time column the end is the number of rows, one past the last index, so the last
    // sample keeps its full length. With one, the end is the last row's own time.
    sink.finish(time_column == TimeColumn::none ? row : time, least_step);
}

}  // namespace acbus
