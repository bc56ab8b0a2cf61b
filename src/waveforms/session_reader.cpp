/*
 * Reads a logic analyser session, a ZIP archive of a metadata member and raw sample chunks, and
 * tells a capture's format from its first bytes. read_session takes the rate, sample size and
 * probe names from the metadata, starts the sink with them, then walks the chunks and reports only
 * the bits that differ from the sample before. The sample count runs on across chunks and serves
 * as the time. What cannot be read is thrown as CaptureUnreadable, which may happen after the sink
 * has been started.
 */
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "waveforms/capture_error.h"
#include "waveforms/capture_readers.h"
#include "waveforms/sample_rate.h"

namespace acbus {
namespace {

constexpr int MOST_PROBES = 64;

struct Metadata {
    std::string capture_file = "logic-1";
    int unit_size = 0;
    std::optional<SampleStep> step;
    std::vector<std::string> probes;  // by number from 1; empty where not named
};

// Opens a member that the session cannot do without; one that is not found becomes an exception
// with the source's own reason.
ZipMember member_named(const CaptureSource& source, const std::string& name) {
    ZipMember member = source.open_member(name);
    if (!member.found) throw CaptureUnreadable{member.failure};
    return member;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The first device's section of the INI file.
Metadata metadata_of(const CaptureSource& source) {
    ByteStream stream(member_named(source, "metadata").read, "metadata");
    Metadata metadata;
    std::string_view line;
    bool in_device = false;
    bool seen_device = false;
    while (stream.next_line(line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            // True for the first device section only. Any later header, a second device's
            // included, turns it off, so keys from there cannot overwrite the first device's.
            in_device = line.starts_with("[device ") && !seen_device;
            seen_device = seen_device || in_device;
            continue;
        }
        if (!in_device) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (key == "samplerate") {
            metadata.step = step_of_sample_rate(value);
            if (!metadata.step)
                throw CaptureUnreadable{"metadata: the samplerate \"" +
                                        std::string(value.substr(0, 40)) + "\" is not a rate"};
        } else if (key == "unitsize") {
            // A single digit from 1 to 8 keeps a sample within the 64-bit value that read_session
            // builds.
            if (value.size() != 1 || value[0] < '1' || value[0] > '8')
                throw CaptureUnreadable{"metadata: the unitsize \"" +
                                        std::string(value.substr(0, 40)) + "\" is not 1 to 8"};
            metadata.unit_size = value[0] - '0';
        } else if (key == "capturefile") {
            metadata.capture_file = std::string(value.substr(0, 200));
        } else if (key.starts_with("probe") && key.size() > 5) {
            int number = 0;
            for (char c : key.substr(5)) {
                // Testing number before it grows keeps a long run of digits from overflowing.
                // "probe65" passes this loop and is dropped by the range test below it; a key with
                // other characters after "probe" is dropped through the −1.
                if (c < '0' || c > '9' || number > MOST_PROBES) {
                    number = -1;
                    break;
                }
                number = number * 10 + (c - '0');
            }
            if (number < 1 || number > MOST_PROBES) continue;
            // Numbers may come in any order or with gaps. Slots between stay empty, so that index
            // number − 1 still matches the probe's bit in a sample.
            if (metadata.probes.size() < static_cast<std::size_t>(number))
                metadata.probes.resize(number);
            metadata.probes[number - 1] = std::string(value.substr(0, 200));
        }
    }
    if (!seen_device) throw CaptureUnreadable{"metadata has no [device 1] section"};
    if (!metadata.step) throw CaptureUnreadable{"metadata gives no samplerate"};
    if (metadata.unit_size == 0) throw CaptureUnreadable{"metadata gives no unitsize"};
    // With unitsize 2, at most 16 probes pass. This also keeps the bit shifts in read_session
    // below 64.
    if (metadata.probes.size() > static_cast<std::size_t>(metadata.unit_size) * 8)
        throw CaptureUnreadable{"metadata names more probes than a sample of unitsize " +
                                std::to_string(metadata.unit_size) + " holds"};
    return metadata;
}

}  // namespace

void read_session(const CaptureSource& source, ChangeSink& sink) {
    // Only the member's presence matters here; its content is not read.
    member_named(source, "version");
    const Metadata metadata = metadata_of(source);
    CaptureHeader header;
    for (const std::string& probe : metadata.probes) header.channel_names.push_back(probe);
    // One tick of the time base is one sample, so sample numbers can be handed to the sink as
    // times.
    header.base = TimeBase{metadata.step->ns_numerator, metadata.step->ns_denominator};
    header.step_known = true;
    header.step = *metadata.step;
    sink.start(header);
    const int channels = static_cast<int>(header.channel_names.size());
    const std::size_t unit = static_cast<std::size_t>(metadata.unit_size);
    // These three live outside the chunk loop: a new chunk continues the count and is compared
    // with the last sample of the one before.
    std::int64_t sample = 0;
    std::uint64_t previous = 0;
    bool first = true;
    std::vector<char> chunk(ByteStream::BUFFER_BYTES);
    // Chunks are numbered from 1 without gaps; the first number not found after that ends the
    // capture.
    for (int number = 1;; ++number) {
        const std::string name = metadata.capture_file + "-" + std::to_string(number);
        ZipMember member = source.open_member(name);
        if (!member.found) {
            if (number == 1) {
                // An older session holds its samples in one member without a number.
                member = source.open_member(metadata.capture_file);
                if (!member.found) throw CaptureUnreadable{"no sample chunk " + name};
            } else {
                break;
            }
        }
        std::size_t carried = 0;  // bytes of a sample begun in the last piece
        for (;;) {
            // New bytes land behind those carried over, so a sample split between two reads
            // becomes whole again.
            const StreamPiece piece = member.read(chunk.data() + carried, chunk.size() - carried);
            if (!piece.failure.empty())
                throw CaptureUnreadable{"chunk " + name + ": " + piece.failure};
            if (piece.count == 0) break;
            const std::size_t bytes = carried + piece.count;
            // With unit 2 and 5 bytes at hand, whole is 4 and one byte is carried to the next
            // read.
            const std::size_t whole = bytes / unit * unit;
            for (std::size_t at = 0; at < whole; at += unit, ++sample) {
                std::uint64_t value = 0;
                // The lowest byte comes first: bytes 34 12 (hex) make 0x1234, and bit 0 belongs to
                // probe 1.
                for (std::size_t k = 0; k < unit; ++k)
                    value |= static_cast<std::uint64_t>(static_cast<unsigned char>(chunk[at + k]))
                             << (8 * k);
                // The first sample counts as changed in all its bits, which gives each channel a
                // starting level at time 0.
                const std::uint64_t changed = first ? ~std::uint64_t{0} : value ^ previous;
                if (changed != 0)
                    for (int bit = 0; bit < channels; ++bit)
                        if (changed >> bit & 1)
                            sink.change(sample, bit, (value >> bit & 1) ? '1' : '0');
                previous = value;
                first = false;
            }
            carried = bytes - whole;
            std::memmove(chunk.data(), chunk.data() + whole, carried);
        }
        // A sample may span two reads but not two chunks, so bytes left at a chunk's end are an
        // error.
        if (carried != 0)
            throw CaptureUnreadable{"chunk " + name + " ends inside a sample of " +
                                    std::to_string(unit) + " bytes (truncated)"};
        if (name == metadata.capture_file) break;
    }
    // sample is now the number of samples read, one past the last one's index, so the last sample
    // keeps its full length.
    sink.finish(sample, 0);
}

// The tests run from the most to the least certain: the ZIP signature, then a leading $ for a VCD,
// then the look of a CSV's first line. Empty input falls through to unknown.
CaptureKind capture_kind_of(const char* start, std::size_t size) {
    const std::string_view head(start, size);
    if (head.starts_with(std::string_view("PK\x03\x04", 4))) return CaptureKind::session;
    std::size_t i = 0;
    while (i < head.size() &&
           (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n'))
        ++i;
    if (i < head.size() && head[i] == '$') return CaptureKind::vcd;
    // A CSV is text: its first line has a comma, or is a comment of a
    // logic analyser's export, and holds no control character.
    const std::size_t line_end = head.find('\n');
    const std::string_view first = head.substr(0, line_end);
    // The cast to unsigned char lets bytes from 128 up pass, where a signed char would be negative
    // and count as a control character. Without a newline the whole head is taken as the first
    // line.
    for (char c : first.substr(0, 4096))
        if ((static_cast<unsigned char>(c) < 32 && c != '\t' && c != '\r') || c == 127)
            return CaptureKind::unknown;
    if (first.find(',') != std::string_view::npos || first.starts_with(';'))
        return CaptureKind::csv;
    return CaptureKind::unknown;
}

}  // namespace acbus
